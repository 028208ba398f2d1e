/*
 * Turns a crash of the process into a text report, writes it to a file and shows it in a message
 * box. Install records the callback and the executable's details, then registers Filter as the
 * crash handler. On a crash Filter gathers the facts, has BuildCrashReport fill a fixed-size
 * buffer, writes the file, runs the dialog and calls the callback last. This state is static and
 * shared: the dialog and its copy command read the same g_report, so it has to be complete before
 * either runs.
 */
#include "foundation/CUnhandledExceptionHandler.h"

#include "platform/Clipboard.h"
#include "platform/MessageBox.h"

#include <cstring>
#include <new>
#include <string>

namespace tal {
namespace {

constexpr const char* kCaption = "Vestmar(tm) Error Handler";
constexpr const char* kEnglishText =
    "Unexpected program error occured !!!\r\nTalvenor will be shutdown because of unexpected program error. "
    "Please report these errors to Vestmar or Game Master.";
constexpr const char* kKoreanText =
    " 예상치 못한 에러로 프로그램을 종료합니다. 아래 정보를 탈베노르 운영팀에게 보내주시면 빠른 시일내에 "
    "수정하도록 하겠습니다.\r\n(복사 버튼을 누르면 클립보드로 복사됩니다.)";

// The installation's process-wide values. Static so that a crash needs no memory.
CUnhandledExceptionHandler* g_handler = nullptr;
CUnhandledExceptionHandler::Callback g_callback = nullptr;
platform::ExecutableInfo g_executable;
char g_executableFolder[sizeof g_executable.path] = {};
char g_executableBaseName[sizeof g_executable.path] = {};
CrashReport g_report;
CrashReport g_reportTail;
CrashFacts g_facts;
bool g_dialogOpen = false;

// Digits that AppendHex will write for the value: 0x1234 with a minimum of 8 gives 8,
// 0x7ffd12345678 gives 12. BuildCrashReport relies on the same count to measure a line before
// writing it.
size_t HexDigits(uint64_t value, int minDigits) {
    size_t digits = 1;
    while (value >>= 4) ++digits;
    return digits < static_cast<size_t>(minDigits) ? static_cast<size_t>(minDigits) : digits;
}

// The part of a source name after its last backslash.
const char* AfterLastBackslash(const char* name) {
    const char* slash = std::strrchr(name, '\\');
    return slash ? slash + 1 : name;
}

void AppendRegisters(CrashReport& report, const platform::CrashContext& context) {
    report.Append("\r\n");
    // Two registers share a line; the i + 1 bound keeps the second one inside registerCount.
    for (size_t i = 0; i + 1 < context.registerCount; i += 2) {
        const platform::CrashRegister& a = context.registers[i];
        const platform::CrashRegister& b = context.registers[i + 1];
        report.Append(a.name);
        report.Append(": 0x");
        report.AppendHex(a.value, 8);
        report.Append("\t");
        report.Append(b.name);
        report.Append(": 0x");
        report.AppendHex(b.value, 8);
        report.Append("\r\n");
    }
}

void AppendStackDump(CrashReport& report, const platform::CrashContext& context) {
    report.Append("\r\nstack ");
    report.AppendHex(context.stackPointer, 8);
    report.Append(" - ");
    report.AppendHex(context.stackPointer + 1024, 8);
    report.Append("\r\n");
    for (size_t line = 0; line < context.stackBytes; line += 16) {
        report.AppendHex(context.stackPointer + line, 8, true);
        report.Append(" : ");
        // The second bound lets the last line end short: 40 captured bytes give lines of 16, 16
        // and 8.
        for (size_t i = line; i < line + 16 && i < context.stackBytes; ++i) {
            report.AppendHex(context.stack[i], 2, true);
            report.Append(" ");
        }
        report.Append("\r\n");
    }
}

void AppendGameFacts(CrashReport& report, const CrashFacts& facts) {
    report.Append("\r\nLaunch Info \r\n");
    for (size_t i = 0; i < kLaunchHistorySize; ++i) {
        report.AppendHex(facts.launchHistory[i], 4, true);
        report.Append(" ");
        if (i % 8 == 7) report.Append("\r\n");
    }
    report.Append("\r\nJob : ");
    report.Append(facts.jobName);
    report.Append("\r\n");
    if (facts.inMap) {
        report.Append("\r\n");
        report.Append(facts.mapName);
        report.Append(" ");
        report.AppendDec(facts.cellX);
        report.Append(" ");
        report.AppendDec(facts.cellY);
        report.Append("\r\n");
    }
    report.Append("\r\n");
    report.Append(AfterLastBackslash(facts.positionSource));
    report.Append(" ");
    report.AppendDec(facts.positionStep);
    report.Append("\r\n");
}

void RunDialog() {
    std::string text = platform::UserLanguageIsKorean() ? kKoreanText : kEnglishText;
    text += "\r\n\r\n";
    text.append(g_report.Text(), g_report.Size());
    g_dialogOpen = true;
    // Runs until DialogProc clears the flag; a copy leaves it set, so the box comes up again.
    while (g_dialogOpen) {
        // The message-box layer has no buttons of our own: Cancel (the same
        // id, 2) copies and shows the box again, anything else is "Exit".
        int result = platform::ShowMessageBox(kCaption, text, platform::MB_OKCANCEL);
        CUnhandledExceptionHandler::DialogProc(result == platform::IDCANCEL ? CUnhandledExceptionHandler::kCopy
                                                                             : CUnhandledExceptionHandler::kExit);
    }
}

}  // namespace

void CrashReport::Clear() {
    size_ = 0;
    cut_ = false;
    text_[0] = '\0';
}

void CrashReport::Append(std::string_view text) {
    // After a cut nothing more is taken, otherwise a later short text could land behind the
    // marker.
    if (cut_) return;
    // Room is always kept for the marker, so that a cut text still ends with it.
    const size_t limit = kMaxSize - kCutMarker.size();
    if (size_ + text.size() <= limit) {
        std::memcpy(text_ + size_, text.data(), text.size());
        size_ += text.size();
        text_[size_] = '\0';
        return;
    }
    // size_ never exceeds limit before a cut, so this cannot wrap. text[fits] is the first byte
    // left out; while it is a UTF-8 continuation byte (10xxxxxx) the cut moves back, so no
    // character is split.
    size_t fits = limit - size_;
    while (fits > 0 && (static_cast<unsigned char>(text[fits]) & 0xC0) == 0x80) --fits;
    std::memcpy(text_ + size_, text.data(), fits);
    size_ += fits;
    std::memcpy(text_ + size_, kCutMarker.data(), kCutMarker.size());
    size_ += kCutMarker.size();
    text_[size_] = '\0';
    cut_ = true;
}

void CrashReport::AppendHex(uint64_t value, int minDigits, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[16];
    size_t count = HexDigits(value, minDigits);
    // 64 bits need at most 16 digits; a larger minDigits is capped here to stay inside the buffer.
    if (count > sizeof buffer) count = sizeof buffer;
    for (size_t i = count; i > 0; --i) {
        buffer[i - 1] = digits[value & 0xF];
        value >>= 4;
    }
    Append(std::string_view(buffer, count));
}

void CrashReport::AppendDec(int64_t value) {
    char buffer[24];
    size_t at = sizeof buffer;
    // Negated as unsigned because the lowest int64_t has no positive counterpart. The result has
    // at most 19 digits, so with the sign it fits the 24 bytes.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Digits are filled in from the end of the buffer; do-while makes 0 print as one digit.
    do {
        buffer[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) buffer[--at] = '-';
    Append(std::string_view(buffer + at, sizeof buffer - at));
}

// Fills report from scratch. The tail is assembled in the static g_reportTail, so report must be a
// different object and two calls must not overlap.
void BuildCrashReport(CrashReport& report, const platform::CrashContext& context, const CrashFacts& facts) {
    // What follows the call stack is built first, so that a deep stack gives
    // way to it instead of pushing it off the end.
    CrashReport& tail = g_reportTail;
    tail.Clear();
    AppendRegisters(tail, context);
    AppendStackDump(tail, context);
    AppendGameFacts(tail, facts);

    report.Clear();
    report.Append("Module Name: ");
    report.Append(facts.modulePath);
    report.Append("\r\n");
    report.Append("Time Stamp: 0x");
    report.AppendHex(facts.timeStamp, 8);
    report.Append(" - ");
    report.Append(facts.timeText);
    report.Append("\r\n");
    report.Append("\r\n");
    report.Append("Exception Type: 0x");
    report.AppendHex(static_cast<uint32_t>(context.signal), 8);
    report.Append("\r\n");
    report.Append("\r\n");

    const std::string_view cutLine = CrashReport::kCutMarker.substr(2);
    // A zero pc ends the list even when frameCount is larger.
    for (size_t i = 0; i < context.frameCount && context.frames[i].pc != 0; ++i) {
        const platform::CrashFrame& frame = context.frames[i];
        const char* module = frame.module ? frame.module : "";
        // Counts "0x", the digits, the tab, the module name and the line break: a 12-digit pc in a
        // module with a 10-character name takes 2 + 12 + 1 + 10 + 2 = 27 bytes.
        size_t line = 2 + HexDigits(frame.pc, 8) + 1 + std::strlen(module) + 2;
        // A frame is written when the cut line and the whole tail would still fit after it, below
        // the space Append keeps for its own marker. The first frame that fails this ends the
        // list.
        if (report.Size() + line + cutLine.size() + tail.Size() > CrashReport::kMaxSize - CrashReport::kCutMarker.size()) {
            report.Append(cutLine);
            break;
        }
        report.Append("0x");
        report.AppendHex(frame.pc, 8);
        report.Append("\t");
        report.Append(module);
        report.Append("\r\n");
    }
    report.Append(std::string_view(tail.Text(), tail.Size()));
}

// Answers false when a handler is already installed, leaving the earlier callback in place. The
// callback and the path strings are set before the crash handler is registered, because a crash
// may call Filter from then on.
bool CUnhandledExceptionHandler::Install(Callback callback) {
    if (g_handler) return false;
    g_handler = new (std::nothrow) CUnhandledExceptionHandler;
    if (!g_handler) return false;
    g_callback = callback;

    platform::GetExecutableInfo(g_executable);
    const char* path = g_executable.path;
    // "/opt/game/run.bin" gives the folder "/opt/game" and the base name "run"; without a slash
    // the folder is empty and the whole path is the name. Both buffers are as large as the path,
    // so the copies fit.
    const char* slash = std::strrchr(path, '/');
    size_t folderLength = slash ? static_cast<size_t>(slash - path) : 0;
    std::memcpy(g_executableFolder, path, folderLength);
    g_executableFolder[folderLength] = '\0';
    std::strcpy(g_executableBaseName, slash ? slash + 1 : path);
    // Just the last extension goes: "a.b.bin" becomes "a.b".
    if (char* dot = std::strrchr(g_executableBaseName, '.')) *dot = '\0';

    if (!platform::InstallCrashHandler([](const platform::CrashContext& context) { Filter(context); })) {
        // Clears g_handler again, so that a later Install can try once more.
        Uninstall();
        return false;
    }
    return true;
}

void CUnhandledExceptionHandler::Uninstall() {
    delete g_handler;
    g_handler = nullptr;
}

int CUnhandledExceptionHandler::Filter(const platform::CrashContext& exceptionInfo) {
    // Up to the file, nothing here allocates or locks; the box cannot do
    // without, which is why the file comes first.
    g_facts = CrashFacts{};
    g_facts.modulePath = g_executable.path;
    g_facts.timeStamp = g_executable.timeStamp;
    g_facts.timeText = g_executable.timeText;
    GatherCrashFacts(g_facts);
    BuildCrashReport(g_report, exceptionInfo, g_facts);
    platform::WriteCrashFile(g_report.Text(), g_report.Size());
    RunDialog();
    // Runs after the user has left the dialog, when the report is already on its way to the file;
    // a null callback is skipped.
    if (g_callback) g_callback();
    return 1;
}

// Copying leaves the dialog open, kExit ends the loop in RunDialog, and other commands change
// nothing. The result is 1 in each case.
int CUnhandledExceptionHandler::DialogProc(int command) {
    if (command == kCopy) {
        platform::SetClipboardText(std::string(g_report.Text(), g_report.Size()));
    } else if (command == kExit) {
        g_dialogOpen = false;
    }
    return 1;
}

const char* CUnhandledExceptionHandler::ExecutableFolder() { return g_executableFolder; }
const char* CUnhandledExceptionHandler::ExecutableBaseName() { return g_executableBaseName; }

}  // namespace tal
