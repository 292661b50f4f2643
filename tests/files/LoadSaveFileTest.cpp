#include "files/LoadSaveFile.h"

#include <gtest/gtest.h>

#include "support/FileSandbox.h"

class LoadSave : public FileSandbox {};

TEST_F(LoadSave, TextModeSkipsTheByteOrderMarkBinaryKeepsIt) {
    Write(Game("bom.txt"), "\xEF\xBB\xBFhi");
    LoadSaveFile* t = LoadSave_Open("bom.txt", "rt");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(LoadSave_GetChar(t), 'h');
    LoadSave_Close(t);
    LoadSaveFile* b = LoadSave_Open("bom.txt", "rb");
    EXPECT_EQ(LoadSave_GetChar(b), 0xEF);
    LoadSave_Close(b);
    EXPECT_EQ(LoadSave_Open("missing.txt", "r"), nullptr);
    EXPECT_FALSE(Exists(Save("bom.txt")));
}

TEST_F(LoadSave, WriteTextConvertsBareLineFeeds) {
    LoadSaveFile* f = LoadSave_Open("out.txt", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(LoadSave_WriteText(f, "a\nb\r\nc"), 7);
    EXPECT_EQ(LoadSave_WriteText(f, ""), 0);
    LoadSave_Close(f);
    EXPECT_EQ(Read(Save("out.txt")), "a\r\nb\r\nc");
}

TEST_F(LoadSave, ModesReplaceKeepOrAppend) {
    Write(Save("x.txt"), "old");
    LoadSave_Close(LoadSave_Open("x.txt", "w"));
    EXPECT_EQ(Read(Save("x.txt")), "");

    Write(Game("g.txt"), "game");
    LoadSaveFile* a = LoadSave_Open("g.txt", "a");
    EXPECT_EQ(LoadSave_Tell(a), 4);
    LoadSave_Write("+", 1, 1, a);
    LoadSave_Close(a);
    EXPECT_EQ(Read(Save("g.txt")), "game+");
    EXPECT_EQ(Read(Game("g.txt")), "game");

    LoadSaveFile* rp = LoadSave_Open("g.txt", "r+");
    EXPECT_EQ(LoadSave_Tell(rp), 0);
    LoadSave_Write("G", 1, 1, rp);
    LoadSave_Close(rp);
    EXPECT_EQ(Read(Save("g.txt")), "Game");
}

TEST_F(LoadSave, ReadsPastTheEndAndNumbers) {
    Write(Game("n.txt"), "  12.5x");
    LoadSaveFile* f = LoadSave_Open("n.txt", "r");
    double v = 0;
    EXPECT_EQ(LoadSave_ReadReal(f, &v), 6);
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_FALSE(LoadSave_Eof(f));
    EXPECT_EQ(LoadSave_GetChar(f), 'x');
    EXPECT_TRUE(LoadSave_Eof(f));
    EXPECT_TRUE(LoadSave_IsEoln(f));
    EXPECT_EQ(LoadSave_GetChar(f), 0xFF);
    EXPECT_EQ(LoadSave_Tell(f), 8);
    EXPECT_EQ(LoadSave_ReadReal(f, &v), 0);
    EXPECT_EQ(v, 0);
    char buf[4];
    EXPECT_EQ(LoadSave_Seek(f, 3, 2), 4);  // back from the end, as the buffer counts it
    EXPECT_EQ(LoadSave_Read(buf, 1, 4, f), 3);
    EXPECT_EQ(LoadSave_Seek(f, 2, 7), 7);
    EXPECT_EQ(LoadSave_Seek(f, -100, 1), 0);
    LoadSave_Close(f);
}

TEST_F(LoadSave, ManySmallWritesMakeOneFileOfTheirLength) {
    LoadSaveFile* f = LoadSave_Open("big.bin", "wb");
    for (int i = 0; i < 100000; ++i) {
        const uint8_t byte = static_cast<uint8_t>(i);
        ASSERT_EQ(LoadSave_Write(&byte, 1, 1, f), 1);
    }
    EXPECT_EQ(LoadSave_Seek(f, 0, 2), 100000);
    EXPECT_TRUE(LoadSave_Eof(f));
    // A write past the end leaves zeros in the gap.
    LoadSave_Seek(f, 100004, 0);
    LoadSave_Write("!", 1, 1, f);
    LoadSave_Close(f);
    const std::string bytes = Read(Save("big.bin"));
    ASSERT_EQ(bytes.size(), 100005u);
    EXPECT_EQ(bytes[99999], static_cast<char>(99999 & 0xFF));
    EXPECT_EQ(bytes.substr(100000, 4), std::string(4, '\0'));
    EXPECT_EQ(bytes.back(), '!');
}
