#include "runner/DataFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
struct Image {
    std::vector<uint8_t> bytes;
    DataImage image;
    explicit Image(std::vector<uint8_t> b) : bytes(std::move(b)) {
        image.bytes = bytes.data();
        image.size = static_cast<uint32_t>(bytes.size());
    }
};

void Put(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}

// FORM { TEST { u32 5, string "hello" } EMPT {} }, written by hand.
std::vector<uint8_t> Sample() {
    std::vector<uint8_t> v = {'F', 'O', 'R', 'M'};
    Put(v, 0);
    v.insert(v.end(), {'T', 'E', 'S', 'T'});
    Put(v, 4 + 6);
    Put(v, 5);
    v.insert(v.end(), {'h', 'e', 'l', 'l', 'o', 0});
    v.insert(v.end(), {'E', 'M', 'P', 'T'});
    Put(v, 0);
    uint32_t length = static_cast<uint32_t>(v.size() - 8);
    std::memcpy(v.data() + 4, &length, 4);
    return v;
}
}  // namespace

TEST(DataFile, WalksChunksAndReadsText) {
    Image f(Sample());
    std::vector<std::string> tags;
    Form_ForEachChunk(f.image, [&](const ChunkHead& h) { tags.emplace_back(h.tag); });
    EXPECT_EQ(tags, (std::vector<std::string>{"TEST", "EMPT"}));
    DataReader r(f.image, "TEST");
    EXPECT_STREQ(r.Text(20, "text"), "hello");
    EXPECT_EQ(r.Text(0, "none"), nullptr);
    EXPECT_EQ(r.U32(16, "len"), 5u);
    EXPECT_TRUE(Form_Check(f.image).empty());
}

TEST(DataFile, ContainerFaultsAreNamed) {
    const struct {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        const char* message;
    } cases[] = {
        {"not FORM", [](auto& v) { v[0] = 'X'; }, "not a FORM container"},
        {"short length", [](auto& v) { v[4] -= 1; }, "does not match the file size"},
        {"long chunk", [](auto& v) { v[12] = 200; }, "past the end of the file"},
        {"cut head", [](auto& v) { v.resize(v.size() - 4); v[4] -= 4; }, "cut off"},
        {"tiny", [](auto& v) { v.resize(5); }, "not a FORM container"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> v = Sample();
        c.damage(v);
        Image f(v);
        std::string problem = Form_Check(f.image);
        EXPECT_NE(problem.find(c.message), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(DataFile, ReadsNeverLeaveTheImage) {
    Image f(Sample());
    DataReader r(f.image, "TEST");
    const uint32_t size = f.image.size;
    EXPECT_THROW(r.U32(size - 3, "word"), DataFileError);
    EXPECT_THROW(r.U32(0xFFFFFFFE, "word"), DataFileError);
    EXPECT_THROW(r.Text(size + 10, "text"), DataFileError);
    EXPECT_THROW(r.Text(2, "text"), DataFileError);
    // The length word claims more than the file holds.
    EXPECT_THROW(r.Text(16, "text"), DataFileError);
    // A string without its NUL.
    f.bytes[25] = 'x';
    EXPECT_THROW(r.Text(20, "text"), DataFileError);
    // A list whose count runs past the end.
    f.bytes[16] = 0xFF;
    EXPECT_THROW(r.List(16, "list"), DataFileError);
    try {
        r.U32(size, "the room count");
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_NE(std::string(e.what()).find("TEST at 0x"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("the room count"), std::string::npos);
    }
    EXPECT_TRUE(f.image.Contains(f.bytes.data() + size));
    EXPECT_FALSE(f.image.Contains(f.bytes.data() + size + 1));
}

// A reader confined to a window reads nothing outside it, whichever side a
// read leaves by, while strings (kept in another chunk) are still found.
TEST(DataFile, ReaderWithAWindowStaysInside) {
    Image f(Sample());
    // The window: the TEST chunk's first word alone (16..20).
    DataReader r(f.image, "TEST", 16, 20);
    EXPECT_EQ(r.U32(16, "len"), 5u);
    EXPECT_STREQ(r.Text(20, "text"), "hello");
    EXPECT_STREQ(r.File().Text(20, "text"), "hello");
    EXPECT_NO_THROW(r.File().U32(20, "text bytes"));
    EXPECT_THROW(r.U32(20, "text bytes"), DataFileError);
    const struct {
        uint32_t at;
        uint32_t length;
    } outside[] = {{12, 4}, {15, 4}, {17, 4}, {20, 1}, {0xFFFFFFFC, 8}};
    for (const auto& o : outside) {
        SCOPED_TRACE(o.at);
        try {
            r.Need(o.at, o.length, "field");
            ADD_FAILURE();
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find("outside its chunk 0x10..0x14"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(r.U8(20, "byte"), DataFileError);
    EXPECT_THROW(r.List(16, "list"), DataFileError);  // 5 entries do not fit
    EXPECT_NO_THROW(r.Need(20, 0, "nothing at the end"));
}
