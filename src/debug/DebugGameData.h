// The game structure (command 2) and the debug information (command 21):
// every code object with its byte code, the objects and their events, the
// scripts, the name tables, the creation code of rooms and placed
// instances, and the timelines; and the debug file as it was loaded.
#pragma once

#include <cstdint>

struct CStream;
struct DebugConnection;

void Debug_SendGameStructure(const DebugConnection& connection, CStream* reply);
void Debug_SendZVDebug(const DebugConnection& connection, CStream* reply);
void Debug_WriteCodeBuffers(CStream* out);
void Debug_WriteObjects(CStream* out);
void Debug_WriteScripts(CStream* out);
void Debug_WriteNameTables(CStream* out);
void Debug_WriteCreationCode(CStream* out);
void Debug_WriteTimelines(CStream* out);
// Whether a global's name still has to go to the debugger (and marks it).
bool Debug_MarkGlobalNameSent(int32_t index);
// Forgets the global-name table (a new connection starts without one).
void Debug_ForgetGlobalNames();
