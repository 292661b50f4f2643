// Allocator settings of the test programs. A redzone of 32 bytes catches
// wider overflows than the default 16, and it keeps heap blocks of up to 32
// bytes off the addresses 16 bytes past a page boundary. The leak checker of
// this toolchain takes a thread's dynamic TLS block found there for one laid
// out by an old C library, reads a size and start from the 16 bytes before it
// (the allocator's own header) and crashes scanning that range at exit; the
// software GL driver's TLS block is such a small block, and whether it lands
// there was luck of the allocation count.
#if defined(MARROWEN_SANITIZE)
extern "C" const char* __asan_default_options() { return "redzone=32"; }
#endif
