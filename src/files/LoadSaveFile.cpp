#include "files/LoadSaveFile.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Memory.h"
#include "buffers/Buffer.h"
#include "files/FileLocations.h"
#include "files/IoText.h"

namespace {
LoadSaveFile* NewHandle(int32_t size) {
    auto* file = new LoadSaveFile;
    file->data = new Buffer_Standard(size, BUFFER_GROW, 1);
    return file;
}

int32_t Length(const LoadSaveFile* file) {
    return file->data->usedSize;
}
}  // namespace

LoadSaveFile* LoadSave_Open(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    bool text = false, read = false, writable = false, append = false;
    for (const char* m = mode; *m; ++m) {
        switch (*m) {
            case 't':
                text = true;
                break;
            case 'r':
                read = true;
                break;
            case 'w':
                writable = true;
                break;
            case 'a':
                read = writable = append = true;
                break;
            case '+':
                writable = true;
                break;
            default:
                break;
        }
    }
    LoadSaveFile* file = nullptr;
    if (read) {
        int32_t size = 0;
        uint8_t* block = File_LoadFromBundle(name, &size);
        if (!block) block = File_LoadFromSave(name, &size);
        if (block) {
            file = NewHandle(size);
            IBuffer* b = file->data;
            if (size > 0) std::memcpy(b->data, block, static_cast<size_t>(size));
            b->usedSize = size;
            if (text && size > 2 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF) b->position = 3;
            Memory_Free(block);
        }
    }
    if (writable) {
        if (!file)
            file = NewHandle(0);
        else if (append)
            file->data->position = Length(file);
        file->name = Text_Duplicate(name);
        file->writable = true;
    }
    if (file) file->text = text;
    return file;
}

void LoadSave_Close(LoadSaveFile* file) {
    if (!file) return;
    if (file->writable && file->name) File_WriteToSave(file->name, file->data->data, Length(file));
    Memory_FreeText(file->name);
    delete file->data;
    delete file;
}

int32_t LoadSave_Tell(const LoadSaveFile* file) {
    return file ? file->data->position : 0;
}

int32_t LoadSave_Seek(LoadSaveFile* file, int32_t offset, int whence) {
    if (!file) return 0;
    IBuffer* b = file->data;
    switch (whence) {
        case 0:
            return b->Seek(BUFFER_SEEK_START, offset);
        case 1:
            return b->Seek(BUFFER_SEEK_RELATIVE, offset);
        case 2:
            // The buffer's rule from its end, with the file's end for it.
            return b->Seek(BUFFER_SEEK_START, Length(file) - (offset < 0              ? 0
                                                              : offset < Length(file) ? offset
                                                                                      : Length(file)));
        default:
            return b->position;
    }
}

bool LoadSave_Eof(const LoadSaveFile* file) {
    return !file || file->data->position >= Length(file);
}

bool LoadSave_IsEoln(const LoadSaveFile* file) {
    if (LoadSave_Eof(file)) return true;
    const uint8_t c = file->data->data[file->data->position];
    return c == '\r' || c == '\n';
}

int32_t LoadSave_GetChar(LoadSaveFile* file) {
    if (!file) return 0xFF;
    IBuffer* b = file->data;
    const int32_t c = LoadSave_Eof(file) ? 0xFF : b->data[b->position];
    if (b->position < INT32_MAX) ++b->position;
    return c;
}

int32_t LoadSave_ReadReal(LoadSaveFile* file, double* out) {
    *out = 0;
    if (!file) return 0;
    IBuffer* b = file->data;
    const int32_t start = b->position, length = Length(file);
    int32_t p = start;
    while (p < length && std::isspace(b->data[p])) ++p;
    // strtod on a terminated copy, so that the conversion never reads past
    // the end of the data.
    const int32_t from = p < length ? p : length;
    std::string rest(reinterpret_cast<const char*>(b->data) + from, static_cast<size_t>(length - from));
    char* end = nullptr;
    const double v = std::strtod(rest.c_str(), &end);
    const auto used = static_cast<int32_t>(end - rest.c_str());
    if (used > 0) *out = v;
    b->position = p + used;
    return b->position - start;
}

int32_t LoadSave_Read(void* destination, int32_t size, int32_t count, LoadSaveFile* file) {
    if (!file || !destination || size <= 0 || count <= 0) return 0;
    IBuffer* b = file->data;
    const int64_t want = static_cast<int64_t>(size) * count;
    const int64_t have = static_cast<int64_t>(Length(file)) - b->position;
    if (have <= 0) return 0;
    return b->ReadBytes(destination, 1, static_cast<int32_t>(want < have ? want : have));
}

int32_t LoadSave_Write(const void* source, int32_t size, int32_t count, LoadSaveFile* file) {
    if (!file || !source || size <= 0 || count <= 0) return 0;
    IBuffer* b = file->data;
    const int64_t n = static_cast<int64_t>(size) * count;
    const int64_t end = static_cast<int64_t>(b->position < 0 ? 0 : b->position) + n;
    if (end > INT32_MAX) return 0;
    if (end > b->size) {
        int64_t grown = b->size > 0 ? b->size : 16;
        while (grown < end) grown *= 2;
        b->Resize(static_cast<int32_t>(grown < INT32_MAX ? grown : INT32_MAX));
    }
    return b->WriteBytes(source, 1, static_cast<int32_t>(n));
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
