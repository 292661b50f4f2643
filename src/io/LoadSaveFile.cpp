#include "io/LoadSaveFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Memory.h"
#include "io/FileLocations.h"
#include "io/IoText.h"

LoadSaveFile* LoadSave_Open(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    bool text = false, read = false, writable = false, append = false;
    for (const char* m = mode; *m; ++m) {
        switch (*m) {
            case 't': text = true; break;
            case 'r': read = true; break;
            case 'w': writable = true; break;
            case 'a': read = writable = append = true; break;
            case '+': writable = true; break;
            default: break;
        }
    }
    LoadSaveFile* file = nullptr;
    if (read) {
        int32_t size = 0;
        uint8_t* block = File_LoadFromBundle(name, &size);
        if (!block) block = File_LoadFromSave(name, &size);
        if (block) {
            file = new LoadSaveFile;
            file->data.assign(block, block + size);
            if (text && size > 2 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF) file->position = 3;
            Memory_Free(block);
        }
    }
    if (writable) {
        if (!file)
            file = new LoadSaveFile;
        else if (append)
            file->position = static_cast<int32_t>(file->data.size());
        file->name = Text_Duplicate(name);
        file->writable = true;
    }
    if (file) file->text = text;
    return file;
}

void LoadSave_Close(LoadSaveFile* file) {
    if (!file) return;
    if (file->writable && file->name)
        File_WriteToSave(file->name, file->data.data(), static_cast<int32_t>(file->data.size()));
    Memory_FreeText(file->name);
    delete file;
}

int32_t LoadSave_Tell(const LoadSaveFile* file) { return file ? file->position : 0; }

int32_t LoadSave_Seek(LoadSaveFile* file, int32_t offset, int whence) {
    if (!file) return 0;
    int64_t base;
    switch (whence) {
        case 0: base = 0; break;
        case 1: base = file->position; break;
        case 2: base = static_cast<int64_t>(file->data.size()); break;
        default: return file->position;
    }
    int64_t p = base + offset;
    file->position = p < 0 ? 0 : p > INT32_MAX ? INT32_MAX : static_cast<int32_t>(p);
    return file->position;
}

bool LoadSave_Eof(const LoadSaveFile* file) {
    return !file || file->position >= static_cast<int32_t>(file->data.size());
}

bool LoadSave_IsEoln(const LoadSaveFile* file) {
    if (LoadSave_Eof(file)) return true;
    const uint8_t c = file->data[static_cast<size_t>(file->position)];
    return c == '\r' || c == '\n';
}

int32_t LoadSave_GetChar(LoadSaveFile* file) {
    if (!file) return 0xFF;
    const bool end = LoadSave_Eof(file);
    const int32_t c = end ? 0xFF : file->data[static_cast<size_t>(file->position)];
    if (file->position < INT32_MAX) ++file->position;
    return c;
}

int32_t LoadSave_ReadReal(LoadSaveFile* file, double* out) {
    *out = 0;
    if (!file) return 0;
    const int32_t start = file->position;
    const auto size = static_cast<int32_t>(file->data.size());
    int32_t p = start;
    while (p < size && std::isspace(file->data[static_cast<size_t>(p)])) ++p;
    // strtod on a terminated copy, so that the conversion never reads past
    // the end of the data.
    std::string rest(file->data.begin() + (p < size ? p : size), file->data.end());
    char* end = nullptr;
    const double v = std::strtod(rest.c_str(), &end);
    const auto used = static_cast<int32_t>(end - rest.c_str());
    if (used > 0) *out = v;
    file->position = p + used;
    return file->position - start;
}

int32_t LoadSave_Read(void* destination, int32_t size, int32_t count, LoadSaveFile* file) {
    if (!file || !destination || size <= 0 || count <= 0) return 0;
    const int64_t want = static_cast<int64_t>(size) * count;
    const int64_t have = static_cast<int64_t>(file->data.size()) - file->position;
    const int64_t n = have <= 0 ? 0 : want < have ? want : have;
    if (n > 0) std::memcpy(destination, file->data.data() + file->position, static_cast<size_t>(n));
    file->position += static_cast<int32_t>(n);
    return static_cast<int32_t>(n);
}

int32_t LoadSave_Write(const void* source, int32_t size, int32_t count, LoadSaveFile* file) {
    if (!file || !source || size <= 0 || count <= 0) return 0;
    const int64_t n = static_cast<int64_t>(size) * count;
    const int64_t end = file->position + n;
    if (end > INT32_MAX) return 0;
    if (end > static_cast<int64_t>(file->data.size())) file->data.resize(static_cast<size_t>(end));
    std::memcpy(file->data.data() + file->position, source, static_cast<size_t>(n));
    file->position = static_cast<int32_t>(end);
    return static_cast<int32_t>(n);
}

int32_t LoadSave_WriteText(LoadSaveFile* file, const char* text) {
    if (!text || !*text) return 0;
    std::string out;
    for (size_t i = 0; text[i]; ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return LoadSave_Write(out.data(), 1, static_cast<int32_t>(out.size()), file);
}
