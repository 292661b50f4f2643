// "Networking..": the network_* built-ins. Registering clears the socket
// slots; Network_DestroyAll (SocketSlots.h) closes everything at shut-down.
#pragma once

void Network_RegisterBuiltins();
