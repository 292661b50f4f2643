#include "core/Stream.h"
#include "support/FileSandbox.h"
#include "files/StreamFile.h"

class StreamFile : public FileSandbox {};

TEST_F(StreamFile, LoadsFromTheSaveAreaThenTheGameDirectory) {
    Write(Game("data.bin"), "GAME");
    CStream s;
    Stream_Construct(&s, 4);
    Stream_SetPosition(&s, 1);
    Stream_LoadFile(&s, "data.bin", 1);
    ASSERT_EQ(s.size, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.buffer), 3), "AME");
    EXPECT_EQ(s.position, 1);

    Write(Save("data.bin"), "SAVE");
    Stream_LoadFile(&s, "data.bin", 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.buffer), 4), "SAVE");

    Stream_LoadFile(&s, "data.bin", 10);  // past the end: empty
    EXPECT_EQ(s.size, 0);
    Stream_LoadFile(&s, "missing.bin", 0);
    EXPECT_EQ(s.size, 0);
    EXPECT_EQ(s.buffer, nullptr);
    Stream_Destroy(&s);
}
