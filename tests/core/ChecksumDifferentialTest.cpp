// Checks CRC-32, MD5, SHA-1 and Base64 against python3's zlib, hashlib and
// base64 on random inputs up to 1 MB. One python3 run answers for every
// input: it reads the files the test wrote and prints one line per file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Base64.h"
#include "core/Checksum.h"

namespace {

struct Answer {
    std::string crc, md5, sha1, base64Digest, decodedDigest;
};

const char kReference[] = R"(
import sys, zlib, hashlib, base64
for name in sys.argv[1:]:
    data = open(name, 'rb').read()
    enc = base64.b64encode(data)
    dec = base64.b64decode(enc)
    print('%08x %s %s %s %s' % (zlib.crc32(data) ^ 0xFFFFFFFF, hashlib.md5(data).hexdigest(),
          hashlib.sha1(data).hexdigest(), hashlib.sha1(enc).hexdigest(), hashlib.sha1(dec).hexdigest()))
)";

std::string Sha1Of(const void* data, size_t n) {
    SHA1_Context ctx;
    SHA1_Init(&ctx);
    SHA1_Update(&ctx, static_cast<const uint8_t*>(data), int32_t(n));
    SHA1_Finish(&ctx);
    char text[41];
    SHA1_DigestText(&ctx, text);
    return text;
}

}  // namespace

TEST(ChecksumDifferential, AgreesWithPythonOnRandomInputs) {
    char dir[] = "/tmp/marrowen-checksum-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);

    std::mt19937 rng(20240601);
    std::vector<size_t> sizes = {0, 1, 2, 3, 55, 56, 63, 64, 65, 119, 120, 1000, 1 << 20};
    for (int i = 0; i < 12; ++i) sizes.push_back(std::uniform_int_distribution<size_t>(0, 1 << 20)(rng));

    std::vector<std::vector<uint8_t>> inputs;
    std::string script = std::string(dir) + "/reference.py";
    std::ofstream(script) << kReference;
    std::string command = "python3 " + script;
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::vector<uint8_t> data(sizes[i]);
        // Mostly random bytes; some inputs are runs of a few values.
        const int alphabet = i % 3 == 0 ? 4 : 256;
        for (uint8_t& b : data) b = uint8_t(std::uniform_int_distribution<int>(0, alphabet - 1)(rng));
        const std::string name = std::string(dir) + "/input" + std::to_string(i);
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        command += " " + name;
        inputs.push_back(std::move(data));
    }

    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << "python3 is needed as the reference (scripts/deps.sh installs it)";
    std::string output;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    ASSERT_EQ(pclose(pipe), 0) << output;

    std::istringstream lines(output);
    for (size_t i = 0; i < inputs.size(); ++i) {
        Answer want;
        ASSERT_TRUE(lines >> want.crc >> want.md5 >> want.sha1 >> want.base64Digest >> want.decodedDigest);
        const std::vector<uint8_t>& data = inputs[i];
        const int32_t n = int32_t(data.size());

        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", Hash_CRC32(data.data(), n));
        EXPECT_EQ(crc, want.crc) << "input " << i << " of " << n << " bytes";

        MD5_Context md5;
        MD5_Init(&md5);
        MD5_Update(&md5, data.data(), uint32_t(n));
        MD5_Final(&md5);
        char md5Text[33];
        MD5_DigestText(&md5, md5Text);
        EXPECT_EQ(md5Text, want.md5) << "input " << i;

        EXPECT_EQ(Sha1Of(data.data(), data.size()), want.sha1) << "input " << i;

        std::vector<char> encoded(size_t(n) * 4 / 3 + 4);
        Base64_Encode(data.data(), n, encoded.data());
        const size_t encodedLength = std::string(encoded.data()).size();
        EXPECT_EQ(Sha1Of(encoded.data(), encodedLength), want.base64Digest) << "input " << i;

        std::vector<uint8_t> decoded(encodedLength * 3 / 4 + 4);
        const int32_t back = Base64_Decode(encoded.data(), int32_t(decoded.size()), decoded.data(), true);
        EXPECT_EQ(back, n);
        EXPECT_EQ(Sha1Of(decoded.data(), size_t(back)), want.decodedDigest) << "input " << i;
    }

    std::system(("rm -rf " + std::string(dir)).c_str());
}
