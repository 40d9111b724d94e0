// Linked into the window build of `make check` only. The leaks LeakSanitizer
// finds there lie in the system's display, bus and sound libraries that SDL
// loads (and unloads, so that their frames cannot even be named); the game's
// own code is checked for leaks in the sim, the soak and the tests, and the
// window build keeps every other check of AddressSanitizer.
extern "C" int __lsan_is_turned_off() { return 1; }
