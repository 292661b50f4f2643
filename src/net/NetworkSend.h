// The send of network_send_udp and network_send_udp_raw (header false),
// shared with the reliable datagrams.
#pragma once

#include <cstdint>

int32_t Network_SendUDP(int32_t socket, const char* host, int32_t port, int32_t buffer, int32_t size, bool header);
