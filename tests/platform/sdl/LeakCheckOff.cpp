// The GL driver keeps a few allocations for the life of the process. They are not ours, and leak
// detection in this executable would only ever report the driver, so it is off here alone.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
