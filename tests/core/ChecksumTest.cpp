#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Base64.h"
#include "core/Checksum.h"

namespace {

std::string Md5Hex(const std::string& data) {
    MD5_Context ctx;
    MD5_Init(&ctx);
    MD5_Update(&ctx, reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
    MD5_Final(&ctx);
    char text[33];
    MD5_DigestText(&ctx, text);
    return text;
}

std::string Sha1Hex(const std::string& data) {
    SHA1_Context ctx;
    SHA1_Init(&ctx);
    SHA1_Update(&ctx, reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()));
    EXPECT_EQ(SHA1_Finish(&ctx), 1);
    char text[41];
    SHA1_DigestText(&ctx, text);
    return text;
}

std::string Encode(const std::string& data) {
    std::vector<char> out(data.size() * 4 / 3 + 4);
    Base64_Encode(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()), out.data());
    return out.data();
}

}  // namespace

TEST(Checksum, Crc32IsTheUninvertedStandardCrc) {
    EXPECT_EQ(Hash_CRC32("", 0), 0xFFFFFFFFu);
    EXPECT_EQ(Hash_CRC32("abc", 3), 0xCADBBE3Du);
    EXPECT_EQ(Hash_CRC32String(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(Hash_CRC32String("abc"), 0xCADBBE3Du);
    // Feeding in two pieces gives the same value as one piece.
    const uint8_t text[] = "123456789";
    EXPECT_EQ(CRC_Update(text + 4, 5, CRC_Update(text, 4, 0xFFFFFFFFu)), ~0xCBF43926u);
}

TEST(Checksum, DigestsMatchTheStandardVectors) {
    struct Case {
        std::string data, md5, sha1;
    };
    const std::string million(1000000, 'a');
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {million, "7707d6ae4e027c70eea2a935c2296f21", "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Md5Hex(c.data), c.md5) << c.data.size();
        EXPECT_EQ(Sha1Hex(c.data), c.sha1) << c.data.size();
    }
}

TEST(Checksum, DigestsDoNotDependOnHowTheInputIsSplit) {
    std::string data(1000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7 + 3);
    const std::string md5 = Md5Hex(data), sha1 = Sha1Hex(data);
    for (size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
        MD5_Context m;
        SHA1_Context s;
        MD5_Init(&m);
        SHA1_Init(&s);
        for (size_t at = 0; at < data.size(); at += piece) {
            const size_t n = std::min(piece, data.size() - at);
            MD5_Update(&m, reinterpret_cast<const uint8_t*>(data.data() + at), uint32_t(n));
            SHA1_Update(&s, reinterpret_cast<const uint8_t*>(data.data() + at), int32_t(n));
        }
        MD5_Final(&m);
        SHA1_Finish(&s);
        char mt[33], st[41];
        MD5_DigestText(&m, mt);
        SHA1_DigestText(&s, st);
        EXPECT_EQ(mt, md5) << piece;
        EXPECT_EQ(st, sha1) << piece;
    }
}

TEST(Checksum, FeedingAFinishedSha1ContextCorruptsIt) {
    SHA1_Context ctx;
    SHA1_Init(&ctx);
    SHA1_Update(&ctx, reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(SHA1_Finish(&ctx), 1);
    SHA1_Update(&ctx, reinterpret_cast<const uint8_t*>("x"), 0);  // nothing: not corrupted
    EXPECT_EQ(SHA1_Finish(&ctx), 1);
    SHA1_Update(&ctx, reinterpret_cast<const uint8_t*>("x"), 1);
    EXPECT_EQ(ctx.corrupted, 1);
    EXPECT_EQ(SHA1_Finish(&ctx), 0);
}

TEST(Base64, EncodesWithPadding) {
    EXPECT_EQ(Encode(""), "");
    EXPECT_EQ(Encode("a"), "YQ==");
    EXPECT_EQ(Encode("ab"), "YWI=");
    EXPECT_EQ(Encode("abc"), "YWJj");
    EXPECT_EQ(Encode(std::string("\xff\xfe\x00\x01", 4)), "//4AAQ==");
}

TEST(Base64, DecodeStopsAtPaddingOrForeignCharacters) {
    struct Case {
        const char* text;
        int32_t size;
        std::string bytes;
    };
    const Case cases[] = {
        {"YWJj", 16, "abc"},
        {"YWJjZGVm", 16, "abcdef"},
        {"YWJj\nZGVm", 16, "abc"},  // a line break ends the decoding
        {"YWJj ZGVm", 16, "abc"},
        {"YWI=", 16, "ab"},  // a final group of three characters gives two bytes
        {"YQ==", 16, "a"},
        {"YWJjZ", 16, "abc"},  // a single leftover character gives nothing
        {"YWJj", 3, "ab"},     // at most size - 1 bytes
        {"", 16, ""},
        {"!!!!", 16, ""},
    };
    for (const Case& c : cases) {
        uint8_t out[17];
        std::memset(out, 0xAA, sizeof out);
        const int32_t n = Base64_Decode(c.text, c.size, out, true);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), c.bytes) << c.text;
        EXPECT_EQ(out[n], 0) << c.text;          // terminated
        EXPECT_EQ(out[c.size], 0xAA) << c.text;  // and nothing beyond the size
    }
    uint8_t out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(Base64_Decode("YWJj", 8, out, false), 3);
    EXPECT_EQ(out[3], 9);
    EXPECT_EQ(Base64_Decode(nullptr, 8, out, true), 0);
}
