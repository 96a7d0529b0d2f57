// The default options of the sanitizer runtimes, read before main; the
// environment's ASAN_OPTIONS and UBSAN_OPTIONS come after them and win.

#define MMK_SANITIZER_HOOK __attribute__((visibility("default"), used, no_sanitize("address", "undefined")))

extern "C" {

MMK_SANITIZER_HOOK const char* __asan_default_options();
MMK_SANITIZER_HOOK const char* __ubsan_default_options();

// No leak report at exit (the libraries keep memory to the end); a fault
// ends the process with its stack, and the name of a report file says which
// program wrote it.
const char* __asan_default_options()
{
    return "detect_leaks=0:halt_on_error=1:abort_on_error=0:print_summary=1:log_exe_name=1";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

}
