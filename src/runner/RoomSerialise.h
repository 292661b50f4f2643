// A running room's record in a saved game: its properties, eight
// backgrounds and views, running tiles, layers, and its active and
// deactivated instances (each by its own record). Every value is a typed
// buffer item (s32, u32, f32 or a text).
#pragma once

class IBuffer;
struct CRoom;

// A room with a physics world cannot be saved: the error ends the game, and
// the record is still written.
void Room_Serialise(CRoom* room, IBuffer* buffer);
// Reads a record into a fresh room (Room_New). The instances read stay out
// of their objects' lists and the instance-id table: the saved-game load
// files them once the whole game has been read; `current` (the room will be
// the running room) prepares its layers' elements. False when the buffer
// ends inside the record or holds a count it cannot; what was read stays in
// the room for the caller to delete.
bool Room_Deserialise(CRoom* room, IBuffer* buffer, bool current);

// Saved-game texts: an absent text is written as the buffer writes a null
// text, and read back as absent. The read text is a memory-manager block.
void SaveText_Write(IBuffer* buffer, const char* text);
char* SaveText_Read(IBuffer* buffer);
