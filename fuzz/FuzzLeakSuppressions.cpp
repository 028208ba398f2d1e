// fontconfig keeps its configuration for the life of the process; any target
// whose input reaches a font would otherwise fail on that at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
