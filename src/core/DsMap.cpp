#include "core/DsMap.h"

#include <cstring>

#include "core/Checksum.h"
#include "core/DsTables.h"
#include "core/Memory.h"
#include "core/Stream.h"
#include "core/String.h"
#include "core/ValueConvert.h"

namespace {

constexpr const char* kTag = "Files/Support/Support_Data_Structures";
constexpr int32_t kTagWritten = 402;
constexpr int32_t kTagOld = 401;

uint32_t CrcOfDouble(double d) {
    return Hash_CRC32(&d, 8);
}

bool IsMarked(const RValue* v) {
    return v->kind > 0x3FFFFFFFu;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;  // the form has digits only; anything else reads as 0
}

// The oldest map text stores a string as hex digit pairs; an odd last digit
// is dropped.
void ParseHexText(RValue* target, const char* digits, size_t n) {
    const size_t bytes = n / 2;
    char* text = static_cast<char*>(Memory_Alloc(bytes + 1, kTag, 1840, false));
    for (size_t i = 0; i < bytes; ++i)
        text[i] = char(HexDigit(digits[2 * i]) << 4 | HexDigit(digits[2 * i + 1]));
    text[bytes] = '\0';
    Value_MakeString(target, text);
    target->flags = 0;
    Memory_Free(text);
}

// ... and a real as the 8 bytes of the double, most significant first; only
// the first 16 digits count.
void ParseHexReal(RValue* target, const char* digits, size_t n) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 16; ++i) bits = bits << 4 | uint64_t(i < n ? HexDigit(digits[i]) : 0);
    std::memcpy(&target->real, &bits, 8);
    target->flags = 0;
    target->kind = VALUE_REAL;
}

}  // namespace

CDS_Map::CDS_Map(int32_t n) {
    if (n < 1) n = DEFAULT_BUCKETS;
    if (n > MAX_BUCKETS) n = MAX_BUCKETS;
    mask = n - 1;
}

CDS_Map::~CDS_Map() {
    Clear();
    Memory_Free(buckets);
}

uint32_t CDS_Map::HashKey(const RValue* key) {
    switch (Value_Kind(key)) {
        case VALUE_REAL:
            return CrcOfDouble(key->real);
        case VALUE_STRING:
            return Hash_CRC32String(key->str ? key->str->text : nullptr);
        case VALUE_ARRAY:
        case VALUE_PTR:
        case VALUE_VEC3:
        case VALUE_OBJECT:
        case VALUE_VEC4:
        case VALUE_VEC44:
        case VALUE_ACCESSOR:
            return Hash_CRC32(&key->i64, 8);
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
            return 0;
        case VALUE_INT32:
            return CrcOfDouble(double(key->i32));
        case VALUE_INT64:
            return CrcOfDouble(double(key->i64));
        case VALUE_BOOL:
            return CrcOfDouble(key->real);
        default: {
            RValue copy = *key;
            copy.kind = Value_Kind(key);
            return CrcOfDouble(Value_ToReal(&copy));
        }
    }
}

DsMapNode* CDS_Map::NewNode(int32_t hash) {
    auto* node = static_cast<DsMapNode*>(Memory_Alloc(sizeof(DsMapNode), "Platform/Hash", 306, true));
    std::memset(node, 0, sizeof(DsMapNode));
    node->hash = hash;
    return node;
}

void CDS_Map::Append(DsMapNode* node) {
    if (!buckets && count >= SMALL_ENTRIES) SpreadIntoBuckets();
    if (buckets)
        LinkIntoBucket(node);
    else
        LinkIntoChain(node);
    ++count;
}

void CDS_Map::LinkIntoBucket(DsMapNode* node) {
    DsMapBucket& b = buckets[BucketOf(node)];
    node->previous = b.last;
    node->next = nullptr;
    if (b.last)
        b.last->next = node;
    else
        b.first = node;
    b.last = node;
}

// After the last node of the same or a lower bucket: the chain stays in
// walking order.
void CDS_Map::LinkIntoChain(DsMapNode* node) {
    const uint32_t bucket = BucketOf(node);
    DsMapNode* after = chainLast;
    while (after && BucketOf(after) > bucket) after = after->previous;
    node->previous = after;
    node->next = after ? after->next : chainFirst;
    if (node->next)
        node->next->previous = node;
    else
        chainLast = node;
    if (after)
        after->next = node;
    else
        chainFirst = node;
}

void CDS_Map::SpreadIntoBuckets() {
    buckets = static_cast<DsMapBucket*>(
        Memory_Alloc(uint64_t(mask + 1) * sizeof(DsMapBucket), "Platform/Hash", 187, true));
    DsMapNode* n = chainFirst;
    chainFirst = chainLast = nullptr;
    while (n) {
        DsMapNode* next = n->next;
        LinkIntoBucket(n);
        n = next;
    }
}

void CDS_Map::Unlink(DsMapNode* node) {
    if (!buckets) {
        if (node->previous)
            node->previous->next = node->next;
        else
            chainFirst = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            chainLast = node->previous;
        --count;
        return;
    }
    DsMapBucket& b = buckets[BucketOf(node)];
    if (node->previous)
        node->previous->next = node->next;
    else
        b.first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        b.last = node->previous;
    --count;
}

CDS_MapEntry* CDS_Map::Find(const RValue* key) const {
    const int32_t h = int32_t(HashKey(key));
    for (DsMapNode* n = buckets ? buckets[uint32_t(h) & uint32_t(mask)].first : chainFirst; n; n = n->next)
        if (n->hash == h && DS_Compare(&n->entry.key, key) == 0) return &n->entry;
    return nullptr;
}

bool CDS_Map::Add(const RValue* key, const RValue* value) {
    if (Find(key)) return false;
    DsMapNode* node = NewNode(int32_t(HashKey(key)));
    DS_Store(&node->entry.key, key);
    DS_Store(&node->entry.value, value);
    Append(node);
    return true;
}

void CDS_Map::Set(const RValue* key, const RValue* value, RValue* out) {
    CDS_MapEntry* e = Find(key);
    if (!e) {
        Add(key, value);
        if (out) Value_Assign(out, value);
        return;
    }
    if (out) Value_Assign(out, &e->value);
    DS_Store(&e->key, key);
    DS_Store(&e->value, value);
}

bool CDS_Map::Replace(const RValue* key, const RValue* value) {
    CDS_MapEntry* e = Find(key);
    if (!e) {
        Add(key, value);
        return false;
    }
    DS_Store(&e->value, value);
    return true;
}

bool CDS_Map::Delete(const RValue* key) {
    const int32_t h = int32_t(HashKey(key));
    for (DsMapNode* n = buckets ? buckets[uint32_t(h) & uint32_t(mask)].first : chainFirst; n; n = n->next) {
        if (n->hash == h && DS_Compare(&n->entry.key, key) == 0) {
            Unlink(n);
            Value_Release(&n->entry.key);
            Value_Release(&n->entry.value);
            Memory_Free(n);
            return true;
        }
    }
    return false;
}

DsMapNode* CDS_Map::FirstNode() const {
    if (!buckets) return chainFirst;
    for (int32_t b = 0; b <= mask; ++b)
        if (buckets[b].first) return buckets[b].first;
    return nullptr;
}

DsMapNode* CDS_Map::NextNode(const DsMapNode* node) const {
    if (node->next || !buckets) return node->next;
    for (int32_t b = int32_t(uint32_t(node->hash) & uint32_t(mask)) + 1; b <= mask; ++b)
        if (buckets[b].first) return buckets[b].first;
    return nullptr;
}

CDS_MapEntry* CDS_Map::FindFirst() const {
    DsMapNode* n = FirstNode();
    return n ? &n->entry : nullptr;
}

CDS_MapEntry* CDS_Map::FindLast() const {
    if (!buckets) return chainLast ? &chainLast->entry : nullptr;
    for (int32_t b = mask; b >= 0; --b)
        if (buckets[b].last) return &buckets[b].last->entry;
    return nullptr;
}

// Next and previous walk from the first entry and compare keys without the
// hash, so a key equal only within the precision still finds its entry.
CDS_MapEntry* CDS_Map::FindNext(const RValue* key) const {
    for (DsMapNode* n = FirstNode(); n; n = NextNode(n)) {
        if (DS_Compare(key, &n->entry.key) == 0) {
            DsMapNode* next = NextNode(n);
            return next ? &next->entry : nullptr;
        }
    }
    return nullptr;
}

CDS_MapEntry* CDS_Map::FindPrevious(const RValue* key) const {
    DsMapNode* kept = nullptr;
    for (DsMapNode* n = FirstNode(); n; n = NextNode(n)) {
        if (DS_Compare(key, &n->entry.key) == 0) return kept ? &kept->entry : nullptr;
        kept = n;
    }
    return nullptr;
}

namespace {
void FreeChain(DsMapNode* n, bool destroyNested) {
    while (n) {
        if (destroyNested && IsMarked(&n->entry.value)) DS_DestroyNested(&n->entry.value);
        Value_Release(&n->entry.key);
        Value_Release(&n->entry.value);
        DsMapNode* next = n->next;
        Memory_Free(n);
        n = next;
    }
}
}  // namespace

void CDS_Map::FreeEntries(bool destroyNested) {
    if (!buckets) {
        DsMapNode* n = chainFirst;
        chainFirst = chainLast = nullptr;
        count = 0;
        FreeChain(n, destroyNested);
        return;
    }
    for (int32_t b = 0; b <= mask; ++b) {
        DsMapNode* n = buckets[b].first;
        buckets[b].first = buckets[b].last = nullptr;
        FreeChain(n, destroyNested);
    }
    count = 0;
}

void CDS_Map::Clear() {
    DsLockGuard lock;
    const bool outer = !clearing;
    clearing = true;
    FreeEntries(true);
    if (outer) clearing = false;
}

void CDS_Map::Copy(const CDS_Map* source) {
    if (!source || source == this) return;
    FreeEntries(false);
    for (DsMapNode* s = source->FirstNode(); s; s = source->NextNode(s)) {
        DsMapNode* node = NewNode(s->hash);
        DS_Store(&node->entry.key, &s->entry.key);
        DS_Store(&node->entry.value, &s->entry.value);
        Append(node);
    }
}

char* CDS_Map::WriteToString() const {
    CStream s;
    Stream_Construct(&s, 0);
    Stream_WriteInt32(&s, kTagWritten);
    Stream_WriteInt32(&s, count);
    for (DsMapNode* n = FirstNode(); n; n = NextNode(n)) {
        WriteValue(&s, &n->entry.key);
        WriteValue(&s, &n->entry.value);
    }
    char* text = DS_StreamToText(&s);
    Stream_Destroy(&s);
    return text;
}

bool CDS_Map::ReadFromString(const char* text) {
    Clear();
    if (!text || !text[0] || !text[1]) return false;
    if (text[1] == ':') {
        ReadOldestForm(text);
        return true;
    }
    CStream* s = DS_StreamFromHex(text);
    const int32_t tag = Stream_ReadInt32(s);
    const int32_t n = Stream_ReadInt32(s);
    const bool accepted = (tag == kTagWritten || tag == kTagOld) && n >= 0 && n <= DS_ValuesLeft(s) / 2;
    if (accepted) {
        RValue key = Value_Undefined(), value = Value_Undefined();
        for (int32_t i = 0; i < n; ++i) {
            ReadValue(&key, s, DS_LAYOUT_CURRENT);
            ReadValue(&value, s, DS_LAYOUT_CURRENT);
            Add(&key, &value);
        }
        Value_Release(&key);
        Value_Release(&value);
    }
    Stream_Delete(s);
    return accepted;
}

void CDS_Map::ReadOldestForm(const char* text) {
    const size_t length = std::strlen(text);
    auto fieldEnd = [&](size_t from) {
        while (from < length && text[from] != ':' && text[from] != ',') ++from;
        return from;
    };
    size_t pos = 0;
    while (pos < length) {
        const unsigned char flag = static_cast<unsigned char>(text[pos]);
        pos += 2;  // the flag and the separator after it
        if (pos > length) break;
        const size_t keyStart = pos, keyEnd = fieldEnd(pos);
        pos = keyEnd < length ? keyEnd + 1 : keyEnd;
        const size_t valueStart = pos, valueEnd = fieldEnd(pos);
        pos = valueEnd < length ? valueEnd + 1 : valueEnd;

        RValue key = Value_Undefined(), value = Value_Undefined();
        if (flag & 1)
            ParseHexText(&key, text + keyStart, keyEnd - keyStart);
        else
            ParseHexReal(&key, text + keyStart, keyEnd - keyStart);
        if (flag & 2)
            ParseHexText(&value, text + valueStart, valueEnd - valueStart);
        else
            ParseHexReal(&value, text + valueStart, valueEnd - valueStart);
        DsMapNode* node = NewNode(int32_t(HashKey(&key)));
        node->entry.key = key;  // the node takes both references over
        node->entry.value = value;
        Append(node);
    }
}

void CDS_Map::MarkObjects(DsMarkValue mark, void* context) {
    for (DsMapNode* n = FirstNode(); n; n = NextNode(n)) {
        mark(&n->entry.key, context);
        mark(&n->entry.value, context);
    }
}

bool CDS_Map::AddNamed(const char* key, double real, const char* text) {
    RValue k = Value_Undefined(), v = Value_Real(real);
    Value_SetString(&k, key);
    if (text) Value_SetString(&v, text);
    const bool added = Add(&k, &v);
    Value_Release(&k);
    Value_Release(&v);
    return added;
}

void DS_MapDestroy(int32_t index) {
    DsLockGuard lock;
    if (!DS_IndexInTable(&g_DsMapTable, index)) {
        DS_ReportBadIndex();
        return;
    }
    DS_DestroyMapAt(index);
}

int32_t DS_MapCreateWithEntries(int32_t n, const DsNamedValue* entries) {
    auto* map = new CDS_Map();
    for (int32_t i = 0; i < n; ++i) map->AddNamed(entries[i].key, entries[i].real, entries[i].text);
    DsLockGuard lock;
    const int32_t index = DS_MapReserveIndex();
    g_DsMapTable.items[index] = map;
    return index;
}

bool DS_MapAddRealDirect(int32_t index, const char* key, double real) {
    if (!key) return false;
    CDS_Map* map = DS_GetMap(index);
    if (!map) return false;
    map->AddNamed(key, real, nullptr);
    return true;
}
