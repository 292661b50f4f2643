// A table of one resource kind: resources by index with their names. An
// index names one slot for the whole run: deleting empties the slot, adding
// appends after the last, so no other resource's index ever moves. The
// table owns its resources and its copies of their names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/ChunkDispatch.h"

template <typename T>
class ResourceTable {
public:
    // `newFormat` names resources added at run time, with their index.
    explicit ResourceTable(const char* newFormat) : newFormat_(newFormat) {}

    int32_t Count() const { return static_cast<int32_t>(slots_.size()); }
    bool Exists(int32_t i) const { return i >= 0 && i < Count() && slots_[i].item; }
    T* Get(int32_t i) const { return i >= 0 && i < Count() ? slots_[i].item.get() : nullptr; }
    const char* Name(int32_t i) const { return Exists(i) ? slots_[i].name.c_str() : "<undefined>"; }
    // The lowest index of an existing resource with exactly this name; -1.
    int32_t Find(const char* name) const {
        if (!name) return -1;
        for (int32_t i = 0; i < Count(); ++i)
            if (slots_[i].item && slots_[i].name == name) return i;
        return -1;
    }

    // Empties the table and gives it `count` empty slots (a chunk's count).
    void Reset(int32_t count) {
        slots_.clear();
        slots_.resize(static_cast<size_t>(count));
    }
    void Set(int32_t i, std::unique_ptr<T> item, const char* name) {
        slots_[i].item = std::move(item);
        slots_[i].name = name ? name : "";
    }
    // Appends `item` under the run-time name for its index.
    int32_t Append(std::unique_ptr<T> item) {
        char name[256];
        std::snprintf(name, sizeof name, newFormat_, Count());
        slots_.push_back({std::move(item), name});
        return Count() - 1;
    }
    // Puts a new empty resource into an empty slot inside the table.
    T* Fill(int32_t i) {
        if (!slots_[i].item) slots_[i].item = std::make_unique<T>();
        return slots_[i].item.get();
    }
    bool Delete(int32_t i) {
        if (!Exists(i)) return false;
        slots_[i] = Slot{};
        return true;
    }
    void Free() { std::vector<Slot>().swap(slots_); }

private:
    struct Slot {
        std::unique_ptr<T> item;
        std::string name;
    };
    std::vector<Slot> slots_;
    const char* newFormat_;
};

// The common reader of a table chunk: {count, count x record offset}, an
// offset of 0 leaving a slot empty, every record read by the resource's
// LoadFromData through the chunk's reader and named by the string at its
// start. Raises DataFileError for a list or record outside the chunk.
template <typename T>
bool ResourceTable_ReadChunk(ResourceTable<T>& table, const ChunkBody& chunk, const char* list, const char* name) {
    const DataReader r = chunk.Reader();
    const uint32_t count = r.List(chunk.body, list);
    table.Free();
    table.Reset(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = r.U32(chunk.body + 4 + 4 * i, list);
        if (at == 0) continue;
        auto item = std::make_unique<T>();
        item->LoadFromData(r, at);
        table.Set(static_cast<int32_t>(i), std::move(item), r.StringField(at, name));
    }
    return true;
}
