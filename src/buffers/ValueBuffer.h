// The saved-game value record: a script value in a binary buffer.
//
// s32 kind word, then by the whole word: f64 (real, bool), a buffer string
// (string), s32 row count and per row an s32 length and that many records
// (array), u64 (pointer, int64), s32 (int32); any other word (undefined,
// object, words carrying container marks) writes nothing more.
#pragma once

#include "core/RValue.h"

class IBuffer;

void Value_WriteToBuffer(const RValue* value, IBuffer* buffer);
// The value's previous content is not released (callers read into fresh
// storage); the flags word is left as it was.
void Value_ReadFromBuffer(RValue* value, IBuffer* buffer);

// Drops one reference of a string record (freeing it at the last) and
// returns null for the caller to store in its place; null does nothing. The
// saved-game readers release the texts they read through it.
RefString* RefString_ReleaseNullable(RefString* record);
