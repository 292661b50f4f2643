// The dialogs of the interaction built-ins, modal and asynchronous.
//
// A modal dialog stops the game inside the built-in until the player
// answers. An asynchronous one is a request of the request list: the
// built-in returns its id at once, one dialog is open at a time (the oldest
// waiting request first, on a thread of its own so that the game goes on),
// and the answer arrives as the Dialog event (63) with its result map.
#pragma once

#include <cstdint>
#include <string>

// The window caption every dialog is titled with.
const char* Dialog_Caption();

bool Dialog_InputQuery(const char* caption, const char* prompt, const char* initial, std::string* answer);
bool Dialog_Question(const char* caption, const char* text);
void Platform_ShowMessage(const char* text);

int32_t Dialog_InputQueryAsync(const char* caption, const char* prompt, const char* initial);
int32_t Dialog_QuestionAsync(const char* caption, const char* text);
int32_t Dialog_MessageAsync(const char* caption, const char* text);
int32_t Dialog_LoginAsync(const char* user, const char* password);

// Stores a player's answer in its request (nothing when the request is
// gone); the request completes at the next asynchronous stage.
void Dialog_SetAnswer(int32_t id, int32_t status, const char* text);
void Dialog_SetLoginAnswer(int32_t id, int32_t userLength, const char* text);

// Waits for the open dialog's thread and forgets the queue (shut-down,
// tests).
void Dialog_Shutdown();
// The number of asynchronous dialogs waiting or open.
int32_t Dialog_QueueLength();
