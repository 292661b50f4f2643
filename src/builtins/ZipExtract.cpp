#include "builtins/ZipExtract.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Console.h"
#include "files/FileLocations.h"

namespace {

constexpr size_t PATH_BYTES = 1024;
constexpr uint32_t READ_PIECE = 1u << 20;

// A name stays inside the destination when it is relative and has no ".."
// part (either separator counts).
bool StaysInside(const char* name) {
    if (!name || !*name || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':')) return false;
    const char* part = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
            if (*p == '\0') return true;
            part = p + 1;
        }
    }
}

}  // namespace

int32_t Zip_Extract(const char* archive, const char* destination, int32_t capacity, int32_t slotSize,
                    char* nameTable) {
    char path[PATH_BYTES];
    path[0] = '\0';
    if (archive) {
        if (File_ExistsInSave(archive))
            File_ResolveSavePath(path, sizeof path, archive);
        else
            File_ResolveBundlePath(path, sizeof path, archive);
    }
    int error = 0;
    zip_t* za = path[0] ? zip_open(path, ZIP_RDONLY, &error) : nullptr;
    if (!za) {
        g_DebugConsole->Output("Unable to open %s for decompression\n", archive ? archive : "");
        return 0;
    }
    const char* dest = destination ? destination : "";
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        if (i < capacity && nameTable && slotSize > 0)
            std::snprintf(nameTable + i * static_cast<size_t>(slotSize), static_cast<size_t>(slotSize), "%s/%s", dest,
                          name ? name : "");
        if (!StaysInside(name)) {
            g_DebugConsole->Output("UNZIP: Refused entry outside the destination: %s\n", name ? name : "");
            continue;
        }
        zip_stat_t stat;
        zip_file_t* entry = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!entry) continue;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
            stat.size > 0 && stat.size < 0x7FFFFFFF) {
            // The stated size is the archive's word, not a fact: the bytes are
            // taken as they come, so a forged size costs only what is really
            // in the entry.
            const uint32_t size = static_cast<uint32_t>(stat.size);
            std::vector<uint8_t> bytes;
            uint32_t read = 0;
            while (read < size) {
                const uint32_t want = std::min<uint32_t>(size - read, READ_PIECE);
                bytes.resize(read + want);
                const zip_int64_t n = zip_fread(entry, bytes.data() + read, want);
                if (n <= 0) break;
                if (static_cast<uint32_t>(n) < want) g_DebugConsole->Output("read underflow detected\n");
                read += static_cast<uint32_t>(n);
            }
            char target[PATH_BYTES];
            std::snprintf(target, sizeof target, "%s/%s", dest, name);
            // A short read leaves a damaged entry: nothing is written for it.
            if (read != size || !File_WriteToSave(target, bytes.data(), static_cast<int32_t>(size)))
                g_DebugConsole->Output("UNZIP: Failed to write compressed file entry :o\n");
        }
        zip_fclose(entry);
    }
    zip_discard(za);
    return static_cast<int32_t>(count);
}
