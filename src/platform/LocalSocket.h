// A small TCP listener on the loopback interface and its connections: the
// debugger link's server. Only 127.0.0.1 is ever bound, so no other machine
// can reach it. Every call returns at once (non-blocking), except the
// client side's connect and timed read, which tests use to drive the link.
// Writing to a connection whose peer has gone fails instead of raising a
// signal.
#pragma once

#include <cstdint>

struct TLocalListener;

// Listens on 127.0.0.1 at `port` (0: a free port); null when the port cannot
// be had.
TLocalListener* LocalListener_Open(uint16_t port);
uint16_t LocalListener_Port(const TLocalListener* listener);
// A waiting connection (non-blocking), or -1 when none waits.
int LocalListener_Accept(TLocalListener* listener);
void LocalListener_Close(TLocalListener* listener);

// Bytes read into `data` (0: nothing waits), or -1 when the peer has closed
// the connection or it failed.
int LocalSocket_Read(int socket, void* data, int size);
// Bytes written (0: the connection cannot take more now), or -1 on failure.
int LocalSocket_Write(int socket, const void* data, int size);
void LocalSocket_Close(int socket);

// Waits up to `milliseconds` until the listener has a connection waiting or
// one of the connections has data (or has closed); returns at once when one
// already has. The listener may be null.
void LocalSocket_WaitAny(const TLocalListener* listener, const int* sockets, int count, int milliseconds);

// A client's connection to 127.0.0.1:port, or -1.
int LocalSocket_Connect(uint16_t port);
// Waits up to `milliseconds` for data, then reads as LocalSocket_Read does.
int LocalSocket_ReadWait(int socket, void* data, int size, int milliseconds);
