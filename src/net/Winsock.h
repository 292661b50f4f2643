// The lowest layer of the network built-ins: process-wide settings, the
// error texts, name resolution and the hex dump of -networkdebug. Nothing
// here raises a runtime error; failures are printed on the debug console
// and reported by results.
#pragma once

#include <cstdint>

class tagIConsole;

extern bool Network_WinsockStarted;
extern int32_t Network_LastError;
extern int32_t Network_ConnectTimeout;   // milliseconds
extern bool Network_NonBlockingConnect;
extern bool Network_TraceEnabled;        // "-networkdebug": dumps of every send and receive
// Where broadcasts go: 255.255.255.255. Tests point it at the loopback's
// broadcast address so that nothing leaves the machine.
extern uint32_t Network_BroadcastAddress;

// Always 0; a failed start is printed.
int32_t Winsock_Init();
// Starts the layer once (the built-ins' "Winsock start").
void Winsock_EnsureStarted();
void Winsock_ReportLastError();
// The IPv4 address of a name or dotted quad ("localhost" is 127.0.0.1);
// false when it cannot be resolved.
bool Winsock_ResolveAddress(const char* name, uint32_t* address);
// The dotted quad of a name, written into `out` (16 bytes); false when it
// cannot be resolved.
bool Winsock_ResolveToText(const char* name, char out[16]);
void Network_FormatAddress(uint32_t address, char out[16]);
void Network_HexDump(tagIConsole* console, const uint8_t* bytes, int32_t length);
