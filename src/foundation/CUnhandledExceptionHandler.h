#pragma once
// The crash report. Installed first thing at start-up: when the process
// crashes, a plain-text report (executable, signal, call stack, registers, a
// stack dump and a few facts about the game) is written to a file in the
// working folder and shown in a box from which the player can copy it; then
// the process ends.
#include "foundation/CrashFacts.h"
#include "platform/CrashHandler.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tal {

// The report's one fixed text buffer. Appends never pass its end: the text is
// cut where it would, never inside a UTF-8 sequence, and ends with kCutMarker;
// later appends are dropped.
class CrashReport {
public:
    static constexpr size_t kCapacity = 8096;  // bytes, with the terminating zero
    static constexpr std::string_view kCutMarker = "\r\n[cut]\r\n";
    static constexpr size_t kMaxSize = kCapacity - 1;

    void Clear();
    void Append(std::string_view text);
    // At least minDigits hexadecimal digits, more when the value needs them.
    void AppendHex(uint64_t value, int minDigits, bool upperCase = false);
    void AppendDec(int64_t value);

    const char* Text() const { return text_; }
    size_t Size() const { return size_; }
    bool IsCut() const { return cut_; }

private:
    char text_[kCapacity] = {};
    size_t size_ = 0;
    bool cut_ = false;
};

// Builds the whole report text into report. When the call stack does not fit,
// frames are left out (a "[cut]" line says so) before anything that follows
// the stack is: the registers, the stack dump and the game facts.
void BuildCrashReport(CrashReport& report, const platform::CrashContext& context, const CrashFacts& facts);

class CUnhandledExceptionHandler {
public:
    using Callback = void (*)();

    virtual ~CUnhandledExceptionHandler() = default;

    // False when already installed (the first callback stays). Otherwise
    // keeps the callback (called after the box closes; may be null), notes
    // the executable and installs Filter for the fatal signals.
    static bool Install(Callback callback);
    // Deletes the instance; the filter stays installed.
    static void Uninstall();

    // Builds the report, writes it to the crash file, shows the box, calls
    // the callback and answers 1: the process ends.
    static int Filter(const platform::CrashContext& exceptionInfo);

    // The box's commands: kCopy puts the report on the clipboard, kExit
    // closes the box. Every command answers 1.
    static constexpr int kCopy = 2;
    static constexpr int kExit = 7;
    static int DialogProc(int command);

    // Of the running executable, as noted by Install.
    static const char* ExecutableFolder();
    static const char* ExecutableBaseName();

private:
    CUnhandledExceptionHandler() = default;
};

}  // namespace tal
