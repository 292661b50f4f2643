// The software GL driver keeps a few blocks past exit whose release races
// with its worker threads; the leak checker is told to leave them alone so
// that our own leaks still fail the tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libLLVM\nleak:libgallium\n"; }
