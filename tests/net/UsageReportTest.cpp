// The usage report: never sent without an address; its text, encoding and
// URL; sent once to a local server when asked.
#include <gtest/gtest.h>

#include <zlib.h>

#include "AsyncTestUtil.h"
#include "core/Base64.h"
#include "runner/DataFile.h"
#include "runner/GameHeader.h"
#include "runner/UsageReport.h"
#include "support/LocalHttpServer.h"

namespace {
class UsageReportTest : public AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        savedHeader = g_GameHeader;
        savedData = g_GameData;
        // Four bytes of something else, the switch word, then the 16-byte
        // game identifier.
        for (int i = 0; i < 24; ++i) fields[i] = static_cast<uint8_t>(i < 8 ? 0 : i - 7);
        fields[4] = 1;
        g_GameData.bytes = fields;
        g_GameData.size = sizeof fields;
        g_GameHeader.usageReportAt = 4;
        g_GameHeader.projectName = "Proj";
    }
    void TearDown() override {
        g_UsageReportAddress.clear();
        g_GameHeader = savedHeader;
        g_GameData = savedData;
        AsyncTest::TearDown();
    }
    uint8_t fields[24];
    GameHeader savedHeader;
    DataImage savedData;
};

TEST_F(UsageReportTest, TheTextHasItsKeysInOrder) {
    const std::string text = UsageReport_Text();
    const char* keys[] = {"mID", "mUS", "mTS", "gN", "gV", "osT", "osV", "osL", "osR", "cpu", "cpuN",
                          "w64", "phyM", "ldM", "mon", "win", "dpi", "micN", "aud", "gpad"};
    size_t at = 0;
    for (const char* k : keys) {
        const size_t found = text.find(std::string("\"") + k + "\" : \"", at);
        ASSERT_NE(found, std::string::npos) << k;
        at = found;
    }
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.substr(text.size() - 3), "\" }");
    EXPECT_NE(text.find("\"mTS\" : \"0102030405060708090a0b0c0d0e0f10\", "), std::string::npos);
    EXPECT_EQ(Http_UrlEncode("a+b/c=d~e"), "a%2Bb%2Fc%3Dd~e");
}

TEST_F(UsageReportTest, NothingIsSentWithoutAnAddress) {
    const int32_t next = Async_PeekNextId();
    UsageReport_Send();
    EXPECT_EQ(Async_PeekNextId(), next);
    g_UsageReportAddress = "http://127.0.0.1:1";
    fields[4] = 0;  // the switch word is off
    UsageReport_Send();
    EXPECT_EQ(Async_PeekNextId(), next);
}

TEST_F(UsageReportTest, TheReportReachesTheAddressGiven) {
    std::string seen;
    std::mutex lock;
    LocalHttpServer server([&](const LocalHttpRequest& q) {
        std::lock_guard<std::mutex> l(lock);
        seen = q.path;
        return LocalHttpResponse{};
    });
    g_UsageReportAddress = server.Url("");
    UsageReport_Send();
    for (int i = 0; i < 200 && server.Requests() == 0; ++i) {
        Async_Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Pump(1, 200);
    std::lock_guard<std::mutex> l(lock);
    ASSERT_EQ(seen.rfind("/pingback?data=", 0), 0u) << seen;
    const size_t v = seen.find("&validate=");
    ASSERT_NE(v, std::string::npos);
    EXPECT_EQ(seen.size() - v, 14u);
    // The data is the deflated report in Base64, percent-encoded.
    std::string data = seen.substr(15, v - 15), decoded;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '%') {
            decoded += static_cast<char>(std::stoi(data.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += data[i];
        }
    }
    std::vector<uint8_t> packed(decoded.size());
    const int32_t n = Base64_Decode(decoded.c_str(), static_cast<int32_t>(packed.size()), packed.data(), false);
    std::vector<uint8_t> text(1 << 16);
    uLongf size = text.size();
    ASSERT_EQ(uncompress(text.data(), &size, packed.data(), static_cast<uLong>(n)), Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text.data()), 7), "{\"mID\" ");
}
}  // namespace
