#pragma once
// The operating-system side of the crash report: fatal signals (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) are caught on an alternate signal stack,
// the crashed thread's state is collected into a CrashContext and handed to
// one filter; when the filter returns the process ends with the signal's
// default action. Register names are those of x86_64; on other machines the
// context carries no registers and no stack bytes.
#include <cstddef>
#include <cstdint>

namespace tal::platform {

struct CrashFrame {
    uint64_t pc = 0;
    // File name of the loaded module whose range holds pc, or null. Owned by
    // the dynamic loader: valid for the rest of the process.
    const char* module = nullptr;
};

struct CrashRegister {
    const char* name = "";
    uint64_t value = 0;
};

struct CrashContext {
    static constexpr size_t kMaxFrames = 512;
    static constexpr size_t kStackDumpBytes = 256;
    static constexpr size_t kMaxRegisters = 8;

    int signal = 0;
    int code = 0;               // si_code
    uint64_t faultAddress = 0;  // si_addr
    uint64_t programCounter = 0;
    uint64_t stackPointer = 0;
    uint64_t framePointer = 0;

    // The call stack from the crashed instruction outwards.
    CrashFrame frames[kMaxFrames];
    size_t frameCount = 0;

    // In the order they are printed: pairs of (a, b), (c, d), (si, di), (bp, sp).
    CrashRegister registers[kMaxRegisters];
    size_t registerCount = 0;

    // The readable bytes from the stack pointer up (fewer than 256 at the end
    // of the stack; none when the stack pointer is bad).
    uint8_t stack[kStackDumpBytes] = {};
    size_t stackBytes = 0;
};

// Runs in the crashed thread, on the alternate signal stack, at most once per
// process. Only async-signal-safe work is sure to succeed in it.
using CrashFilter = void (*)(const CrashContext& context);

// Installs the handlers for the fatal signals (again: replaces the filter).
// Run after the sanitizers have set theirs up, i.e. from main(): ours replace
// them. The calling thread gets an alternate signal stack; false when a
// handler cannot be installed.
bool InstallCrashHandler(CrashFilter filter);

// The running executable.
struct ExecutableInfo {
    char path[4096] = {};     // full path
    uint32_t timeStamp = 0;   // modification time, seconds since 1970 (low 32 bits)
    char timeText[32] = {};   // timeStamp in the C library's ctime form, with its '\n'
};
bool GetExecutableInfo(ExecutableInfo& out);

// True when the user's language setting (LC_ALL, LC_MESSAGES, LANG) is Korean.
bool UserLanguageIsKorean();

// Writes the report to "crashlog(%Y%m%d-%H%M%S).txt" in the working folder
// (local time, mode 0600), as a new file: an existing name, link or not, is
// left alone and the next free "crashlog(%Y%m%d-%H%M%S-N).txt" (N = 2, 3,
// ...) is taken. Async-signal-safe. False when it cannot be written.
bool WriteCrashFile(const char* text, size_t length);
// The same for a given time, in seconds since 1970.
bool WriteCrashFileAt(int64_t unixSeconds, const char* text, size_t length);

}  // namespace tal::platform
