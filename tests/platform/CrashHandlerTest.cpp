/*
 * Tests the crash handler by crashing child processes and reading what they leave behind. A child
 * installs a filter and then raises a signal or faults; the filter writes the crash context as
 * text, and the parent checks how the child ended and looks up values in that file. Parent and
 * child meet through relative file names in a temporary working folder, which each test creates
 * before it starts a child. The naming and permission tests call the writer directly, without a
 * crash.
 */
#include "platform/CrashHandler.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tal::platform {
namespace {

namespace fs = std::filesystem;

// Crash files in the working folder, by name.
std::string OnlyCrashFileText() {
    std::vector<std::string> names = test::CrashFiles();
    // Any count but one gives a text that holds no fields, so the caller's comparison fails, and a
    // test that prints the text shows the count.
    if (names.size() != 1) return "(" + std::to_string(names.size()) + " crash files)";
    return test::ReadWholeFile(names[0]);
}

// The child's filter: the context as "key value" lines, written the way the
// report is (static buffer, WriteCrashFile).
char g_text[64 * 1024];

// Runs inside the crashed process, so it formats into the static buffer rather than building
// strings on the heap. The line order matters to Field, which returns the first match: the first
// "frame" line is the innermost frame.
void DescribeContext(const CrashContext& context) {
    size_t size = 0;
    auto add = [&size](const char* format, auto... values) {
        int n = std::snprintf(g_text + size, sizeof g_text - size, format, values...);
        // snprintf returns the length it wanted, not what it wrote. Clamping to one less than the
        // buffer keeps the next write inside it: once full, later lines get one byte of room and
        // add nothing but the terminator.
        if (n > 0) size = std::min(sizeof g_text - 1, size + static_cast<size_t>(n));
    };
    add("signal %d\n", context.signal);
    add("pc %llx\nsp %llx\n", static_cast<unsigned long long>(context.programCounter),
        static_cast<unsigned long long>(context.stackPointer));
    add("frames %zu\n", context.frameCount);
    for (size_t i = 0; i < context.frameCount; ++i)
        add("frame %llx %s\n", static_cast<unsigned long long>(context.frames[i].pc),
            context.frames[i].module ? context.frames[i].module : "-");
    for (size_t i = 0; i < context.registerCount; ++i)
        add("register %s %llx\n", context.registers[i].name, static_cast<unsigned long long>(context.registers[i].value));
    add("stack %zu\n", context.stackBytes);
    WriteCrashFile(g_text, size);
}

// The value after "key " on its line, or "".
std::string Field(const std::string& text, const std::string& key) {
    std::string line = key + " ";
    // The key must open the text or follow a line break, so "sp" is not found inside "register
    // rsp". The trailing space keeps "frame" from matching the "frames" line.
    size_t at = text.rfind(line, 0) == 0 ? 0 : text.find("\n" + line);
    if (at == std::string::npos) return "";
    // When the match began at a line break, searching again from there steps over it, so the value
    // starts right after the key and its space.
    size_t start = text.find(line, at) + line.size();
    return text.substr(start, text.find('\n', start) - start);
}

[[gnu::noinline]] void WriteToBadAddress() {
    // Reading the address through a volatile keeps the compiler from seeing a constant bad pointer
    // and changing or dropping the write.
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

[[gnu::noinline]] void RecurseThenCrash(int depth) {
    // The signal is raised at the innermost level, so a depth of 600 leaves 601 of these frames on
    // the stack.
    if (depth == 0) std::raise(SIGSEGV);
    else RecurseThenCrash(depth - 1);
    __asm__ __volatile__("");  // no tail call: every level keeps its frame
}

TEST(CrashHandler, WritesTheCrashFileWithALocalTimeName) {
    test::TempDir dir(true);
    // The clock may tick over to the next second during the write, so the name may carry the time
    // from before or after it.
    time_t before = std::time(nullptr);
    ASSERT_TRUE(WriteCrashFile("report\r\n", 8));
    time_t after = std::time(nullptr);

    std::vector<std::string> names = test::CrashFiles();
    ASSERT_EQ(names.size(), 1u);
    auto nameAt = [](time_t t) {
        char name[64];
        std::tm local{};
        localtime_r(&t, &local);
        std::strftime(name, sizeof name, "crashlog(%Y%m%d-%H%M%S).txt", &local);
        return std::string(name);
    };
    EXPECT_TRUE(names[0] == nameAt(before) || names[0] == nameAt(after)) << names[0];
    EXPECT_EQ(test::ReadWholeFile(names[0]), "report\r\n");
    struct stat status {};
    ASSERT_EQ(stat(names[0].c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);  // raw stack bytes are nobody else's business
}

// Two crashes in one second, and names planted before the crash: every
// report lands in a new file of its own, and nothing planted is followed
// or overwritten.
TEST(CrashHandler, EveryReportGetsANewFileOfItsOwn) {
    test::TempDir dir(true);
    // A fixed time makes both reports want the same name, which a real clock would do just by
    // chance.
    const time_t when = 1700000000;
    char stamp[32];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("crashlog(") + stamp;

    // A link under the first name that points at a file of the user's.
    dir.Write("victim.txt", "keep");
    fs::create_symlink(dir.Path() + "/victim.txt", base + ").txt");
    // A dangling link under the second: following it would create its target.
    fs::create_symlink(dir.Path() + "/made-through-link.txt", base + "-2).txt");

    // The plain name and "-2" are taken by the links, so the first report has to move on to "-3"
    // and the second to "-4".
    ASSERT_TRUE(WriteCrashFileAt(when, "first\n", 6));
    ASSERT_TRUE(WriteCrashFileAt(when, "second\n", 7));

    EXPECT_EQ(test::ReadWholeFile("victim.txt"), "keep");
    EXPECT_FALSE(fs::exists("made-through-link.txt"));
    EXPECT_TRUE(fs::is_symlink(base + ").txt"));
    EXPECT_EQ(test::ReadWholeFile(base + "-3).txt"), "first\n");
    EXPECT_EQ(test::ReadWholeFile(base + "-4).txt"), "second\n");
    for (const char* suffix : {"-3).txt", "-4).txt"}) {
        struct stat status {};
        // lstat looks at the entry itself; stat would follow a link and report its target as a
        // regular file.
        ASSERT_EQ(lstat((base + suffix).c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode)) << suffix;
        EXPECT_EQ(status.st_mode & 0777, 0600u) << suffix;
    }
}

struct FatalCase {
    const char* name;
    void (*crash)();
    int signal;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const FatalCase& c, std::ostream* out) { *out << c.name; }

class CrashHandlerSignals : public testing::TestWithParam<FatalCase> {};

TEST_P(CrashHandlerSignals, FilterRunsThenTheProcessEndsWithTheSignal) {
    test::TempDir dir(true);
    test::ChildEnd end = test::RunInChild([] {
        // Exit code 3 means the handler could not be installed and 4 that the crash was survived;
        // the failure message below shows which. _Exit leaves without running the exit handlers
        // and static destructors of the test program.
        if (!InstallCrashHandler(&DescribeContext)) std::_Exit(3);
        GetParam().crash();
        std::_Exit(4);
    });
    EXPECT_TRUE(end.signalled) << "exit code " << end.exitCode;
    EXPECT_EQ(end.signal, GetParam().signal);
    // The signal the filter saw must match the one that ended the process, so the handler may not
    // swap one for another.
    EXPECT_EQ(Field(OnlyCrashFileText(), "signal"), std::to_string(GetParam().signal));
}

// Covers signals raised by a call as well as real faults from a bad write and a trap instruction.
// The lambdas capture nothing, so they convert to the plain function pointers the struct holds,
// and the last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Fatal, CrashHandlerSignals,
    testing::Values(FatalCase{"RaisedSegv", [] { std::raise(SIGSEGV); }, SIGSEGV},
                    FatalCase{"BadWrite", &WriteToBadAddress, SIGSEGV},
                    FatalCase{"Trap", [] { __builtin_trap(); }, SIGILL},
                    FatalCase{"RaisedFpe", [] { std::raise(SIGFPE); }, SIGFPE},
                    FatalCase{"RaisedBus", [] { std::raise(SIGBUS); }, SIGBUS},
                    FatalCase{"Abort", [] { std::abort(); }, SIGABRT}),
    [](const testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

TEST(CrashHandler, ContextHoldsTheCrashedStackAndRegisters) {
    test::TempDir dir(true);
    test::ChildEnd end = test::RunInChild([] {
        InstallCrashHandler(&DescribeContext);
        WriteToBadAddress();
    });
    ASSERT_TRUE(end.signalled);
    std::string text = OnlyCrashFileText();

    // The stack starts at the faulting instruction and goes through this program.
    std::string pc = Field(text, "pc");
    ASSERT_FALSE(pc.empty()) << text;
    EXPECT_NE(pc, "0");
    // Comparing one character more than the program counter includes the space after it, so a
    // longer address with the same beginning does not pass.
    EXPECT_EQ(Field(text, "frame").substr(0, pc.size() + 1), pc + " ") << text;
    // The module name ends its line, so the line break makes this match the end of a module path,
    // here the test program's own.
    EXPECT_NE(text.find("tal_platform_tests\n"), std::string::npos) << text;
    EXPECT_GT(std::stoul(Field(text, "frames")), 2u);

#if defined(__x86_64__)
    for (const char* name : {"rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp"})
        EXPECT_FALSE(Field(text, std::string("register ") + name).empty()) << name;
    // The stack pointer is reported twice, as its own field and among the registers, and both must
    // come from the same moment.
    EXPECT_EQ(Field(text, "register rsp"), Field(text, "sp"));
    EXPECT_EQ(Field(text, "stack"), "256");
#endif
}

TEST(CrashHandler, ADeepStackListsAtMost512Frames) {
    test::TempDir dir(true);
    test::ChildEnd end = test::RunInChild([] {
        InstallCrashHandler(&DescribeContext);
        // The 601 recursive frames alone are more than the limit, so the count must stop at
        // exactly 512.
        RecurseThenCrash(600);
    });
    ASSERT_TRUE(end.signalled);
    EXPECT_EQ(Field(OnlyCrashFileText(), "frames"), "512");
}

// A filter that crashes: the handler must not run again but end the process
// with the second crash's default action.
void NoteEntry() {
    // Append mode turns each entry into one more "x", so a filter that ran twice would leave "xx".
    // The file is closed before the crash because abort need not write out buffered data.
    std::FILE* file = std::fopen("entered", "a");
    std::fputc('x', file);
    std::fclose(file);
}

// The signal here is the one the filter itself causes, not the one that first started the handler.
struct InnerCrash {
    const char* name;
    void (*filter)(const CrashContext&);
    int signal;
};

void PrintTo(const InnerCrash& c, std::ostream* out) { *out << c.name; }

class CrashHandlerInnerCrash : public testing::TestWithParam<InnerCrash> {};

TEST_P(CrashHandlerInnerCrash, EndsWithTheDefaultActionWithoutRecursing) {
    test::TempDir dir(true);
    test::ChildEnd end = test::RunInChild([] {
        InstallCrashHandler(GetParam().filter);
        // The first crash is a bus error, which none of the cases expect at the end, so the final
        // signal shows that the second crash ended the process.
        std::raise(SIGBUS);
    });
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signal, GetParam().signal);
    EXPECT_EQ(test::ReadWholeFile("entered"), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Filter, CrashHandlerInnerCrash,
    testing::Values(InnerCrash{"Aborts", [](const CrashContext&) { NoteEntry(), std::abort(); }, SIGABRT},
                    InnerCrash{"WritesToBadAddress", [](const CrashContext&) { NoteEntry(), WriteToBadAddress(); }, SIGSEGV}),
    [](const testing::TestParamInfo<InnerCrash>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tal::platform
