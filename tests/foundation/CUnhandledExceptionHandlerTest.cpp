/*
 * Checks the crash report from its text layout up to a real crash in a child process. FixedContext
 * and FixedFacts supply made-up crash data, Build turns them into text, and the result is compared
 * with kFixedReport or with parts of it. Later tests use the process-wide records of launched
 * effects, last position and facts provider, then drive the handler through Filter with a fake
 * message box and clipboard. Because those records, handlers and the installed filter are shared
 * by the tests of one process, a test that registers a local object or installs the handler undoes
 * it before it ends.
 */
#include "foundation/CUnhandledExceptionHandler.h"
#include "foundation/SecureZero.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tal {
namespace {

using platform::CrashContext;

// Builds a crash whose values are all known, so that the report can be compared byte for byte.
// Although frameCount is 5, three frames are printed, because the zero address at index 3 ends the
// list and hides the valid-looking entry after it.
std::unique_ptr<CrashContext> FixedContext() {
    auto context = std::make_unique<CrashContext>();
    context->signal = SIGSEGV;
    context->frames[0] = {0x401000, "/opt/talvenor/talvenor"};
    context->frames[1] = {0x7f0000123456, "/lib/libc.so.6"};
    context->frames[2] = {0x1234, nullptr};  // in no module
    context->frames[3] = {0, "/never"};      // the walk ends at a zero address
    context->frames[4] = {0x5678, "/never"};
    context->frameCount = 5;
    const platform::CrashRegister registers[] = {
        {"rax", 1}, {"rbx", 2}, {"rcx", 0xdeadbeef}, {"rdx", 0x1122334455667788},
        {"rsi", 0x10}, {"rdi", 0x20}, {"rbp", 0x7ffd0100}, {"rsp", 0x7ffd0000},
    };
    for (const auto& r : registers) context->registers[context->registerCount++] = r;
    context->stackPointer = 0x7ffd0000;
    // The cast keeps the low byte: index 15 gives FF, and index 16 gives 0x110, stored as 10. That
    // is why the second dump row reads 10 21 32 43.
    for (size_t i = 0; i < 20; ++i) context->stack[i] = static_cast<uint8_t>(i * 0x11);
    context->stackBytes = 20;  // the rest of the 256 was not readable
    return context;
}

// Facts to go with FixedContext. The time text carries its own newline, which is why the expected
// report has "\n\r\n" after it. The launch values show the padding: 0x1F prints as 001F, while
// 0x12345 needs five digits and prints in full.
CrashFacts FixedFacts() {
    CrashFacts facts;
    facts.modulePath = "/opt/talvenor/talvenor";
    facts.timeStamp = 0x65000000;
    facts.timeText = "Tue Sep 12 05:20:00 2023\n";
    facts.launchHistory[0] = 0x1F;
    facts.launchHistory[1] = 0x2A0;
    facts.launchHistory[2] = 0x12345;
    facts.jobName = "Bladesman";
    facts.inMap = true;
    facts.mapName = "harbour01";
    facts.cellX = 150;
    facts.cellY = -3;
    facts.positionSource = "3dlib\\renderer";
    facts.positionStep = 821;
    return facts;
}

// One row of eight empty launch slots. It must stay above kFixedReport, which is built from it
// during start-up in order of definition.
const std::string kZeroLine = "0000 0000 0000 0000 0000 0000 0000 0000 \r\n";

// The exact report for FixedContext with FixedFacts. The launch section has 32 values in four
// rows, the first row holding the three set ones. Other tests search this text for "\r\nrax: " and
// compare its tail, so a change of layout here reaches them too.
const std::string kFixedReport =
    "Module Name: /opt/talvenor/talvenor\r\n"
    "Time Stamp: 0x65000000 - Tue Sep 12 05:20:00 2023\n\r\n"
    "\r\n"
    "Exception Type: 0x0000000b\r\n"
    "\r\n"
    "0x00401000\t/opt/talvenor/talvenor\r\n"
    "0x7f0000123456\t/lib/libc.so.6\r\n"
    "0x00001234\t\r\n"
    "\r\n"
    "rax: 0x00000001\trbx: 0x00000002\r\n"
    "rcx: 0xdeadbeef\trdx: 0x1122334455667788\r\n"
    "rsi: 0x00000010\trdi: 0x00000020\r\n"
    "rbp: 0x7ffd0100\trsp: 0x7ffd0000\r\n"
    "\r\n"
    "stack 7ffd0000 - 7ffd0400\r\n"
    "7FFD0000 : 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF \r\n"
    "7FFD0010 : 10 21 32 43 \r\n"
    "\r\nLaunch Info \r\n"
    "001F 02A0 12345 0000 0000 0000 0000 0000 \r\n" +
    kZeroLine + kZeroLine + kZeroLine +
    "\r\nJob : Bladesman\r\n"
    "\r\nharbour01 150 -3\r\n"
    "\r\nrenderer 821\r\n";

// Builds a report and returns it as a string. Reading Text up to its first zero byte must give the
// same length as Size, which proves both that the text is terminated and that no zero byte sits
// inside it.
std::string Build(const CrashContext& context, const CrashFacts& facts) {
    auto report = std::make_unique<CrashReport>();
    BuildCrashReport(*report, context, facts);
    EXPECT_EQ(std::string(report->Text()).size(), report->Size());  // terminated where it ends
    return std::string(report->Text(), report->Size());
}

TEST(CrashReport, FixedFactsGiveEverySectionInOrder) {
    EXPECT_EQ(Build(*FixedContext(), FixedFacts()), kFixedReport);
}

// One variation of FixedFacts. Since expectedTail runs to the end of the report, a case also fails
// when something extra follows the last position.
struct FactsCase {
    const char* name;
    bool inMap;
    const char* positionSource;
    int32_t positionStep;
    const char* expectedTail;  // from "Job : " on
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FactsCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const FactsCase& c, std::ostream* out) { *out << c.name; }

class CrashReportFacts : public testing::TestWithParam<FactsCase> {};

TEST_P(CrashReportFacts, MapLineAndLastPosition) {
    CrashFacts facts = FixedFacts();
    facts.inMap = GetParam().inMap;
    facts.positionSource = GetParam().positionSource;
    facts.positionStep = GetParam().positionStep;
    std::string report = Build(*FixedContext(), facts);
    size_t job = report.find("Job : ");
    ASSERT_NE(job, std::string::npos);
    EXPECT_EQ(report.substr(job), GetParam().expectedTail);
}

// Only what follows the last backslash of the position source is printed, so "ui\\" leaves an
// empty name before the step, and a source without a backslash is printed whole. Outside a map the
// map line goes together with its blank line. The case names become part of the test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrashReportFacts,
    testing::Values(
        FactsCase{"InMap", true, "3dlib\\renderer", 819, "Job : Bladesman\r\n\r\nharbour01 150 -3\r\n\r\nrenderer 819\r\n"},
        FactsCase{"BeforeTheGameMode", false, "3dlib\\renderer", 824, "Job : Bladesman\r\n\r\nrenderer 824\r\n"},
        FactsCase{"NothingDrawnYet", false, "", 0, "Job : Bladesman\r\n\r\n 0\r\n"},
        FactsCase{"NoBackslash", false, "uiwindowmgr", 7, "Job : Bladesman\r\n\r\nuiwindowmgr 7\r\n"},
        FactsCase{"TrailingBackslash", false, "ui\\", -1, "Job : Bladesman\r\n\r\n -1\r\n"}),
    [](const testing::TestParamInfo<FactsCase>& info) { return std::string(info.param.name); });

TEST(CrashReport, AppendsStopAtTheBufferWithAMarker) {
    auto report = std::make_unique<CrashReport>();
    // The most text that fits while room for the marker is still kept. Filling up to exactly this
    // size is not yet a cut; the next byte is.
    const size_t limit = CrashReport::kMaxSize - CrashReport::kCutMarker.size();
    report->Append(std::string(limit - 1, 'a'));
    report->Append("b");
    EXPECT_FALSE(report->IsCut());
    EXPECT_EQ(report->Size(), limit);

    // One byte more: the text ends with the marker and stays within the buffer.
    report->Append("c");
    EXPECT_TRUE(report->IsCut());
    std::string text(report->Text(), report->Size());
    EXPECT_EQ(text, std::string(limit - 1, 'a') + "b" + std::string(CrashReport::kCutMarker));
    EXPECT_LE(report->Size(), CrashReport::kMaxSize);
    // Once cut, a report takes no more text, so the marker stays last.
    report->Append("later");
    EXPECT_EQ(report->Size(), text.size());

    // A UTF-8 sequence is never split by the cut.
    report->Clear();
    // Two bytes are left for a three-byte character. It is dropped whole, and the marker follows
    // directly after the letters.
    report->Append(std::string(limit - 2, 'a'));
    report->Append("\xEA\xB0\x80");  // three bytes, two fit
    EXPECT_EQ(std::string(report->Text(), report->Size()), std::string(limit - 2, 'a') + std::string(CrashReport::kCutMarker));
}

// Fills the frame list with long module paths so that the frames outgrow their share of the
// report. Each line takes 134 bytes: 11 for address and tab, 121 for the path and 2 for the line
// end. The cut must fall among the frames and leave the later sections complete.
TEST(CrashReport, ADeepStackGivesWayToWhatFollowsIt) {
    auto context = FixedContext();
    const std::string module = "/opt/talvenor/lib/" + std::string(100, 'm') + ".so";
    // The frames hold bare pointers into module, so that string has to live until Build has
    // returned.
    for (size_t i = 0; i < CrashContext::kMaxFrames; ++i) context->frames[i] = {0x400000 + i, module.c_str()};
    context->frameCount = CrashContext::kMaxFrames;
    std::string report = Build(*context, FixedFacts());

    EXPECT_LE(report.size(), CrashReport::kMaxSize);
    size_t cut = report.find("\r\n[cut]\r\n\r\nrax: ");
    ASSERT_NE(cut, std::string::npos) << "frames are cut, then the registers follow";
    EXPECT_EQ(report.substr(report.size() - 40), kFixedReport.substr(kFixedReport.size() - 40));
    size_t tail = kFixedReport.find("\r\nrax: ");
    // Nine is the length of "\r\n[cut]\r\n". Skipping it puts both texts at the line end before
    // "rax", and from there they must be identical.
    EXPECT_EQ(report.substr(cut + 9), kFixedReport.substr(tail));
}

// Here the oversized value stands in a late section, so the overflow reaches the end of the whole
// report: the marker comes last and the position line is lost, but the module name at the top
// survives.
TEST(CrashReport, AnAbsurdFactIsCutAtTheEnd) {
    CrashFacts facts = FixedFacts();
    std::string hugeMap(20000, 'x');
    facts.mapName = hugeMap.c_str();
    std::string report = Build(*FixedContext(), facts);
    EXPECT_LE(report.size(), CrashReport::kMaxSize);
    EXPECT_TRUE(report.ends_with(CrashReport::kCutMarker));
    EXPECT_NE(report.find("Module Name: "), std::string::npos);
}

// Stands in for the game as a source of facts. Outside a map, CurrentMap returns false and leaves
// its output arguments untouched, so the caller may not read them then. The names are literals and
// stay valid after the call.
class FakeFacts : public CrashFactsProvider {
public:
    const char* JobName() const override { return "Bowyer"; }
    bool CurrentMap(const char*& mapName, int32_t& cellX, int32_t& cellY) const override {
        if (!inMap) return false;
        mapName = "field07";
        cellX = 12;
        cellY = 34;
        return true;
    }
    bool inMap = true;
};

// Index 0 holds the newest id. Of the twelve recorded, 12 down to 5 remain and 1 to 4 have fallen
// out.
TEST(CrashFacts, LaunchHistoryKeepsTheNewestEightOfThirtyTwo) {
    for (uint32_t id = 1; id <= 12; ++id) RecordLaunchedEffect(id);
    uint32_t history[kLaunchHistorySize];
    ReadLaunchHistory(history);
    const uint32_t expected[kLaunchHistorySize] = {12, 11, 10, 9, 8, 7, 6, 5};
    for (size_t i = 0; i < kLaunchHistorySize; ++i) EXPECT_EQ(history[i], expected[i]) << "value " << i;
}

// The first half expects empty facts, so nothing that runs earlier in the same process may have
// recorded a position or left a provider registered.
TEST(CrashFacts, GatheredFromTheRecordsAndTheProvider) {
    CrashFacts facts;
    GatherCrashFacts(facts);
    EXPECT_STREQ(facts.jobName, "");
    EXPECT_FALSE(facts.inMap);
    EXPECT_STREQ(facts.positionSource, "");
    EXPECT_EQ(facts.positionStep, 0);

    FakeFacts provider;
    SetCrashFactsProvider(&provider);
    SetLastPosition("3dlib\\renderer", 822);
    RecordLaunchedEffect(0x2A);
    GatherCrashFacts(facts);
    EXPECT_STREQ(facts.jobName, "Bowyer");
    EXPECT_TRUE(facts.inMap);
    EXPECT_STREQ(facts.mapName, "field07");
    EXPECT_EQ(facts.cellX, 12);
    EXPECT_EQ(facts.cellY, 34);
    EXPECT_STREQ(facts.positionSource, "3dlib\\renderer");
    EXPECT_EQ(facts.positionStep, 822);
    EXPECT_EQ(facts.launchHistory[0], 0x2Au);

    // The same facts object is filled again, which shows that a gather outside a map resets inMap
    // instead of leaving the earlier true.
    provider.inMap = false;
    GatherCrashFacts(facts);
    EXPECT_FALSE(facts.inMap);
    // The provider is a local object, so it is unregistered before it goes out of scope.
    SetCrashFactsProvider(nullptr);
}

// The text has 32 characters, and the terminator makes 33. A null pointer with size zero must be
// accepted.
TEST(SecureZero, ClearsEveryByte) {
    char secret[33] = "correct horse battery staple 123";
    SecureZero(secret, sizeof secret);
    for (char c : secret) EXPECT_EQ(c, 0);
    SecureZero(nullptr, 0);
}

// What the box and the clipboard were given.
std::vector<std::string> g_boxTexts;
std::string g_boxCaption;
std::string g_clipboard;
// Like the strings above, this lives at namespace scope because the lambdas given to Install and
// to the platform handlers capture nothing.
int g_callbacks = 0;

// The language goes into LC_ALL, and boxText is the message expected in the box ahead of the
// report.
struct LanguageCase {
    const char* name;
    const char* language;
    const char* boxText;
};

void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

class CrashDialog : public testing::TestWithParam<LanguageCase> {};

// Calls Filter directly with the fixed crash, so no signal is raised and the test goes on
// afterwards. The same report text must turn up in three places: the crash file, the box below its
// message, and the clipboard.
TEST_P(CrashDialog, FilterWritesTheFileShowsTheBoxCopiesAndCallsBack) {
    test::TempDir dir(true);
    ::setenv("LC_ALL", GetParam().language, 1);
    g_boxTexts.clear();
    g_clipboard.clear();
    g_callbacks = 0;
    // "Copy" once (Cancel, id 2), then "Exit".
    platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int type) {
        EXPECT_EQ(type, platform::MB_OKCANCEL);
        g_boxCaption = caption;
        g_boxTexts.push_back(text);
        // The count is read after the push, so the first box sees 1 and answers Cancel, which
        // copies and brings the box up again. The second sees 2 and answers OK, which ends the
        // loop.
        return g_boxTexts.size() == 1 ? int{platform::IDCANCEL} : int{platform::IDOK};
    });
    platform::SetClipboardHandler([](const std::string& text) {
        g_clipboard = text;
        return true;
    });

    ASSERT_TRUE(CUnhandledExceptionHandler::Install([] { ++g_callbacks; }));
    // Adding 100 tells the two callbacks apart: had this one replaced the first, the count checked
    // below would be 100 and not 1.
    EXPECT_FALSE(CUnhandledExceptionHandler::Install([] { g_callbacks += 100; }));  // the first callback stays
    SetLastPosition("3dlib\\renderer", 824);

    EXPECT_EQ(CUnhandledExceptionHandler::Filter(*FixedContext()), 1);

    std::vector<std::string> files = test::CrashFiles();
    ASSERT_EQ(files.size(), 1u);
    std::string report = test::ReadWholeFile(files[0]);
    EXPECT_TRUE(report.starts_with("Module Name: /")) << report;
    EXPECT_TRUE(report.ends_with("\r\nrenderer 824\r\n")) << report;

    EXPECT_EQ(g_boxCaption, "Vestmar(tm) Error Handler");
    ASSERT_EQ(g_boxTexts.size(), 2u);
    EXPECT_EQ(g_boxTexts[0], std::string(GetParam().boxText) + "\r\n\r\n" + report);
    EXPECT_EQ(g_clipboard, report);
    EXPECT_EQ(g_callbacks, 1);

    platform::SetMessageBoxHandler(nullptr);
    platform::SetClipboardHandler(nullptr);
    // Without this the next language case would find the handler still installed, and its first
    // Install would return false.
    CUnhandledExceptionHandler::Uninstall();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CrashDialog,
    testing::Values(LanguageCase{"English", "C",
                                 "Unexpected program error occured !!!\r\nTalvenor will be shutdown because of "
                                 "unexpected program error. Please report these errors to Vestmar or Game Master."},
                    LanguageCase{"Korean", "ko_KR.UTF-8",
                                 " 예상치 못한 에러로 프로그램을 종료합니다. 아래 정보를 탈베노르 운영팀에게 "
                                 "보내주시면 빠른 시일내에 수정하도록 하겠습니다.\r\n(복사 버튼을 누르면 "
                                 "클립보드로 복사됩니다.)"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// Ties the handler to the name and build folder of the test program, so renaming the target or
// moving its output breaks these expectations. The folder comes without a trailing slash. The
// second Install shows that Uninstall really frees the place, and both calls show that a null
// callback is accepted.
TEST(CUnhandledExceptionHandler, InstallNotesTheExecutable) {
    ASSERT_TRUE(CUnhandledExceptionHandler::Install(nullptr));
    EXPECT_STREQ(CUnhandledExceptionHandler::ExecutableBaseName(), "tal_foundation_tests");
    std::string folder = CUnhandledExceptionHandler::ExecutableFolder();
    EXPECT_TRUE(folder.starts_with("/") && folder.ends_with("/tests/foundation")) << folder;
    CUnhandledExceptionHandler::Uninstall();
    EXPECT_TRUE(CUnhandledExceptionHandler::Install(nullptr));
    CUnhandledExceptionHandler::Uninstall();
}

// Writes to address 16, in the lowest page, which is normally not mapped, so the write raises
// SIGSEGV. The volatile address keeps the compiler from reasoning about the constant, and noinline
// gives the crash a frame of its own.
[[gnu::noinline]] void CrashInTheGame() {
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Crashes for real, in a child process so that the test program survives. The child prepares its
// records first, because nothing after CrashInTheGame runs.
TEST(CUnhandledExceptionHandler, ACrashWritesTheWholeReport) {
    test::TempDir dir(true);
    const char* token = "launch-token-5b1d9e";
    test::ChildEnd end = test::RunInChild([token] {
        ::setenv("TAL_LAUNCH_TOKEN", token, 1);
        platform::SetMessageBoxHandler([](const std::string&, const std::string&, int) { return int{platform::IDOK}; });
        static FakeFacts provider;
        SetCrashFactsProvider(&provider);
        // Ten ids for eight places: 0x101 and 0x102 drop out, and the report lists 010A down to
        // 0103.
        for (uint32_t id = 0x101; id <= 0x10A; ++id) RecordLaunchedEffect(id);
        SetLastPosition("3dlib\\renderer", 821);
        CUnhandledExceptionHandler::Install(nullptr);
        CrashInTheGame();
    });
    // Handling the crash must not swallow it: once the report is written, the child still dies of
    // the original signal.
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signal, SIGSEGV);

    std::vector<std::string> files = test::CrashFiles();
    ASSERT_EQ(files.size(), 1u);
    std::string report = test::ReadWholeFile(files[0]);
    // Addresses, times and paths differ from run to run, so only the fixed pieces around them are
    // searched for.
    for (const char* expected : {"Module Name: /", "/tal_foundation_tests\r\nTime Stamp: 0x", "\r\nException Type: 0x0000000b\r\n\r\n0x",
                                 "\t/", "tal_foundation_tests\r\n", "\r\nrax: 0x", "\trsp: 0x", "\r\nstack ",
                                 "\r\nLaunch Info \r\n010A 0109 0108 0107 0106 0105 0104 0103 \r\n0000 ",
                                 "\r\nJob : Bowyer\r\n\r\nfield07 12 34\r\n\r\nrenderer 821\r\n"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    // A full stack dump: 16 lines of 16 bytes.
    size_t dump = report.find("\r\nstack ");
    ASSERT_NE(dump, std::string::npos);
    size_t launch = report.find("\r\nLaunch Info");
    std::string lines = report.substr(dump, launch - dump);
    // Each dump row has one colon after its address and the heading has none, so counting colons
    // counts rows.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ':'), 16) << lines;
    // Nothing of the command line or the environment.
    EXPECT_EQ(report.find(token), std::string::npos);
}

}  // namespace
}  // namespace tal
