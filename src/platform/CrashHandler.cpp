#include "platform/CrashHandler.h"

#include "platform/Thread.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace tal::platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Large enough for the report's dialog, which is not frugal with its stack.
constexpr size_t kAltStackSize = 256 * 1024;
// The signal handler's own frames come before the crashed ones in a back trace.
constexpr int kTraceSlack = 64;

std::atomic<CrashFilter> g_filter{nullptr};
std::atomic<pid_t> g_crashingThread{0};
std::atomic<long> g_utcOffset{0};
std::atomic<bool> g_utcOffsetKnown{false};
void* g_altStack = nullptr;

// Static: far too big for the signal stack, and only one crash is reported.
CrashContext g_context;
void* g_trace[CrashContext::kMaxFrames + kTraceSlack];

[[noreturn]] void EndWithDefaultAction(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// Copies stack memory without touching it from this process's code: a bad
// stack pointer then fails the read instead of faulting inside the handler,
// and the sanitizers do not see the crashed frames' guard zones being read.
size_t ReadStack(uint64_t address, uint8_t* out, size_t size) {
    constexpr size_t kLine = 16;
    iovec remote[CrashContext::kStackDumpBytes / kLine];
    size_t lines = size / kLine;
    for (size_t i = 0; i < lines; ++i) {
        remote[i].iov_base = reinterpret_cast<void*>(static_cast<uintptr_t>(address + i * kLine));
        remote[i].iov_len = kLine;
    }
    iovec local{out, lines * kLine};
    long copied = ::syscall(SYS_process_vm_readv, ::getpid(), &local, 1UL, remote, static_cast<unsigned long>(lines), 0UL);
    return copied > 0 ? static_cast<size_t>(copied) : 0;
}

const char* ModuleOf(uint64_t pc) {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(static_cast<uintptr_t>(pc)), &info) == 0) return nullptr;
    return info.dli_fname;
}

void CollectFrames(CrashContext& context) {
    int traced = ::backtrace(g_trace, static_cast<int>(sizeof g_trace / sizeof g_trace[0]));
    // The walk starts in this handler; the crashed thread's stack begins at
    // the interrupted instruction, which the unwinder reports as it is.
    int first = traced;
    for (int i = 0; i < traced; ++i) {
        if (reinterpret_cast<uintptr_t>(g_trace[i]) == context.programCounter) {
            first = i;
            break;
        }
    }
    size_t count = 0;
    if (first == traced) {
        // The unwinder could not cross the signal frame: the crashed
        // instruction, then whatever it found.
        if (context.programCounter != 0) context.frames[count++].pc = context.programCounter;
        first = 0;
    }
    for (int i = first; i < traced && count < CrashContext::kMaxFrames; ++i) {
        uint64_t pc = reinterpret_cast<uintptr_t>(g_trace[i]);
        if (pc == 0) break;
        context.frames[count++].pc = pc;
    }
    for (size_t i = 0; i < count; ++i) context.frames[i].module = ModuleOf(context.frames[i].pc);
    context.frameCount = count;
}

void CollectRegisters(CrashContext& context, const void* machineContext) {
#if defined(__x86_64__)
    const greg_t* gregs = static_cast<const ucontext_t*>(machineContext)->uc_mcontext.gregs;
    auto value = [gregs](int index) { return static_cast<uint64_t>(gregs[index]); };
    context.programCounter = value(REG_RIP);
    context.stackPointer = value(REG_RSP);
    context.framePointer = value(REG_RBP);
    const CrashRegister registers[] = {
        {"rax", value(REG_RAX)}, {"rbx", value(REG_RBX)}, {"rcx", value(REG_RCX)}, {"rdx", value(REG_RDX)},
        {"rsi", value(REG_RSI)}, {"rdi", value(REG_RDI)}, {"rbp", value(REG_RBP)}, {"rsp", value(REG_RSP)},
    };
    for (const CrashRegister& r : registers) context.registers[context.registerCount++] = r;
#else
    (void)context;
    (void)machineContext;
#endif
}

void OnFatalSignal(int signal, siginfo_t* info, void* machineContext) {
    pid_t self = static_cast<pid_t>(CurrentThreadId());
    pid_t reporting = 0;
    if (!g_crashingThread.compare_exchange_strong(reporting, self)) {
        // A crash while the report is being made: never report twice.
        if (reporting == self) EndWithDefaultAction(signal);
        // Another thread is reporting and will end the process.
        for (;;) ::pause();
    }

    CrashContext& context = g_context;
    context.signal = signal;
    context.code = info ? info->si_code : 0;
    context.faultAddress = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    CollectRegisters(context, machineContext);
    CollectFrames(context);
    if (context.stackPointer != 0)
        context.stackBytes = ReadStack(context.stackPointer, context.stack, CrashContext::kStackDumpBytes);

    if (CrashFilter filter = g_filter.load()) filter(context);
    EndWithDefaultAction(signal);
}

bool PrepareAltStack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= kAltStackSize)
        return true;
    if (!g_altStack) {
        // Mapped, not static: whoever set the previous stack may unmap the
        // current one when the thread ends.
        void* memory = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return false;
        g_altStack = memory;
    }
    stack_t ours{};
    ours.ss_sp = g_altStack;
    ours.ss_size = kAltStackSize;
    return ::sigaltstack(&ours, nullptr) == 0;
}

// localtime is not safe in a signal handler: the zone's offset is taken
// when the handler is installed.
void NoteUtcOffset() {
    time_t now = ::time(nullptr);
    struct tm local {};
    if (!::localtime_r(&now, &local)) return;
    g_utcOffset.store(local.tm_gmtoff);
    g_utcOffsetKnown.store(true);
}

// Crash files of one second beyond this many are not written.
constexpr int kMaxCrashFileCounter = 999;

void AppendDigits(char*& out, long value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out += digits;
}

}  // namespace

bool InstallCrashHandler(CrashFilter filter) {
    g_filter.store(filter);

    // The first back trace loads the unwinder, which must not happen in the handler.
    void* warm[2];
    ::backtrace(warm, 2);

    NoteUtcOffset();
    if (!PrepareAltStack()) return false;

    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // While the report is made, a fault of its own ends the process at once.
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kFatalSignals)
        if (::sigaction(signal, &action, nullptr) != 0) return false;
    return true;
}

bool GetExecutableInfo(ExecutableInfo& out) {
    out = ExecutableInfo{};
    ssize_t length = ::readlink("/proc/self/exe", out.path, sizeof out.path - 1);
    if (length <= 0) {
        out.path[0] = '\0';
        return false;
    }
    out.path[length] = '\0';
    struct stat status {};
    if (::stat(out.path, &status) != 0) return false;
    out.timeStamp = static_cast<uint32_t>(status.st_mtime);
    time_t modified = status.st_mtime;
    if (!::ctime_r(&modified, out.timeText)) out.timeText[0] = '\0';
    return true;
}

bool UserLanguageIsKorean() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::strncmp(value, "ko", 2) == 0;
    }
    return false;
}

bool WriteCrashFile(const char* text, size_t length) {
    // Without a handler this is not called from one.
    if (!g_utcOffsetKnown.load()) NoteUtcOffset();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return WriteCrashFileAt(static_cast<int64_t>(now.tv_sec), text, length);
}

bool WriteCrashFileAt(int64_t unixSeconds, const char* text, size_t length) {
    long local = static_cast<long>(unixSeconds) + g_utcOffset.load();

    // Civil date from a day count (proleptic Gregorian).
    long days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    long secondOfDay = local - days * 86400;
    long z = days + 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long dayOfEra = z - era * 146097;
    long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long monthIndex = (5 * dayOfYear + 2) / 153;
    long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    char name[64] = "crashlog(";
    char* stamp = name + std::strlen(name);
    char* out = stamp;
    AppendDigits(out, year, 4);
    AppendDigits(out, month, 2);
    AppendDigits(out, day, 2);
    *out++ = '-';
    AppendDigits(out, secondOfDay / 3600, 2);
    AppendDigits(out, secondOfDay / 60 % 60, 2);
    AppendDigits(out, secondOfDay % 60, 2);
    char* const end = out;

    // Made afresh, never through a link planted under the name; a name that
    // is taken (a crash in the same second, or anything else there) gets a
    // counter, "crashlog(<time>-2).txt" and on. 0600: the report holds raw
    // stack bytes.
    int fd = -1;
    for (int counter = 1; counter <= kMaxCrashFileCounter && fd < 0; ++counter) {
        out = end;
        if (counter > 1) {
            *out++ = '-';
            AppendDigits(out, counter, counter < 10 ? 1 : counter < 100 ? 2 : 3);
        }
        std::memcpy(out, ").txt", 6);
        fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = true;
    while (length > 0) {
        ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ok = false;
            break;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace tal::platform
