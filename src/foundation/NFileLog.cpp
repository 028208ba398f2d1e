/*
 * Appends timestamped lines to one log file per local day and moves to numbered files as they
 * fill. The constructor settles the folder, purges old files and chooses the file to continue.
 * After that a write formats its message on the caller's stack and passes it to WriteLine, which
 * takes the lock, changes file on a new day and opens the file anew for that line. The date, index
 * and size fields together describe the current file, so they change as a group, in the
 * constructor or under the lock.
 */
#include "foundation/NFileLog.h"

#include "foundation/NSyncObject.h"
#include "platform/Fs.h"
#include "platform/LocalTime.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr size_t kMessageSize = 2048;
constexpr size_t kLocationSize = 260;
constexpr size_t kDateDigits = 8;

// Gives "game(20240131)" for "game", 2024, 1, 31. The zero padding fixes the date at eight digits,
// which lets PurgeBefore compare dates as text.
std::string DatePart(const std::string& baseName, int year, int month, int day) {
    char date[64];
    std::snprintf(date, sizeof date, "(%04d%02d%02d)", year, month, day);
    return baseName + date;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const std::string& text, size_t at, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (at + i >= text.size() || AsciiLower(text[at + i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

// The length test comes first, so the loop cannot index past the end of a short name.
bool AllDigits(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size()) return false;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// The eight date digits of a name shaped like one of this log's files, or ""
// for anything else: other files that merely share the stem are never ours.
std::string LogFileDate(const std::string& name, const std::string& baseName) {
    if (name.size() < baseName.size()) return std::string();
    for (size_t i = 0; i < baseName.size(); ++i) {
        if (AsciiLower(name[i]) != AsciiLower(baseName[i])) return std::string();
    }
    size_t at = baseName.size();
    if (!StartsWithNoCase(name, at, "(") || !AllDigits(name, at + 1, kDateDigits)) return std::string();
    std::string date = name.substr(at + 1, kDateDigits);
    at += 1 + kDateDigits;
    if (!StartsWithNoCase(name, at, ")")) return std::string();
    ++at;
    // The numbered suffix is optional: "-0001" takes five characters. After it exactly ".txt" must
    // remain, so "game(20240131)-0001.txt.bak" is refused.
    if (StartsWithNoCase(name, at, "-") && AllDigits(name, at + 1, 4)) at += 5;
    if (name.size() != at + 4 || !StartsWithNoCase(name, at, ".txt")) return std::string();
    return date;
}

// Deletes files dated strictly before the cutoff's local day; a file of the cutoff day itself
// stays. If the cutoff cannot be turned into a local date, nothing is deleted.
void PurgeBefore(const std::string& folderPath, const std::string& baseName, int64_t cutoffTime) {
    tal::platform::LocalFields cutoff;
    if (!tal::platform::ToLocalFields(cutoffTime, cutoff)) return;
    const std::string cutoffText = DatePart(baseName, cutoff.year, cutoff.month, cutoff.day);
    // Skips the stem and the opening bracket: for "game" the eight digits start at position 5.
    const std::string cutoffDate = cutoffText.substr(baseName.size() + 1, kDateDigits);
    // The wildcard only narrows the listing, since "game*" also matches "gameplay.txt";
    // LogFileDate decides what may be deleted.
    for (const std::string& name : tal::platform::ListFolder(folderPath, baseName + "*")) {
        std::string date = LogFileDate(name, baseName);
        if (!date.empty() && date < cutoffDate) tal::platform::RemoveFile(folderPath + "\\" + name);
    }
}

const char* BareFileName(const char* path) {
    const char* bare = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') bare = p + 1;
    }
    return bare;
}

// A null format gives an empty message, and text beyond 2047 characters is cut off.
void FormatMessage(char (&message)[kMessageSize], const char* format, va_list args) {
    message[0] = '\0';
    if (format) std::vsnprintf(message, sizeof message, format, args);
}

}  // namespace

NFileLog::NFileLog(const std::string& folderName, const std::string& baseName, bool enabled)
    : enabled_(enabled) {
    // Without a known working folder a leading separator would put the log
    // at the root of the disk; the folder stays relative instead.
    const std::string current = tal::platform::CurrentDirectory();
    folder_ = current.empty() ? folderName : current + "\\" + folderName;
    tal::platform::MakeDirectory(folder_);

    const int64_t now = tal::platform::TimeNow();
    tal::platform::LocalFields today;
    // If the conversion fails the date stays 0-0-0, and the first WriteLine that gets a local time
    // then sees a new day and starts at index 0.
    if (tal::platform::ToLocalFields(now, today)) {
        year_ = today.year;
        month_ = today.month;
        day_ = today.day;
    }
    // FileName builds on the folder, stem and date, so all three must be set before the search for
    // a file below.
    baseName_ = baseName;

    PurgeBefore(folder_, baseName_, now - kKeepDays * kSecondsPerDay);

    // Finds the first free index, then steps back one if that file still has room. With ".txt" and
    // "-0001.txt" present next is 2: "-0001.txt" is continued when under 3 MiB, otherwise
    // "-0002.txt" is started. An unreadable size also starts a new file.
    int32_t next = 0;
    while (tal::platform::PathExists(FileName(next))) ++next;
    uint64_t size = 0;
    if (next > 0 && tal::platform::FileSize(FileName(next - 1), size) && size < uint64_t(kRollOverSize)) {
        fileIndex_ = next - 1;
        fileSize_ = static_cast<int32_t>(size);
    } else {
        fileIndex_ = next;
        fileSize_ = 0;
    }
    ready_ = fileIndex_ <= kMaxFileIndex;
}

NFileLog::~NFileLog() = default;

// Index 0 is the plain "name(20240131).txt"; index 1 gives "name(20240131)-0001.txt". LogFileDate
// must accept the same shapes, or old files would escape the purge.
std::string NFileLog::FileName(int32_t index) const {
    std::string name = folder_ + "\\" + DatePart(baseName_, year_, month_, day_);
    if (index == 0) return name + ".txt";
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%04d.txt", static_cast<int>(index));
    return name + suffix;
}

// Formats before WriteLine takes the lock, so threads do not wait for each other's formatting. It
// uses up `args`; the caller that started the list ends it.
void NFileLog::WriteFormatted(const char* sourceFile, int line, const char* format, va_list args) {
    char message[kMessageSize];
    FormatMessage(message, format, args);
    WriteLine(sourceFile, line, message);
}

// Writes even when the log is disabled; only WriteIfEnabled looks at the flag.
void NFileLog::Write(NFileLog* log, const char* sourceFile, int line, const char* format, ...) {
    if (!log) return;
    va_list args;
    va_start(args, format);
    log->WriteFormatted(sourceFile, line, format, args);
    va_end(args);
}

// The flag is tested before any formatting, so a disabled log costs little more than the call.
void NFileLog::WriteIfEnabled(NFileLog* log, const char* sourceFile, int line, const char* format, ...) {
    if (!log || !log->enabled_) return;
    va_list args;
    va_start(args, format);
    log->WriteFormatted(sourceFile, line, format, args);
    va_end(args);
}

bool NFileLog::IsEnabled(const NFileLog* log) { return log && log->enabled_; }

void NFileLog::SetEnabled(NFileLog* log, bool flag) {
    if (log) log->enabled_ = flag;
}

void NFileLog::PurgeOlderThan(const std::string& folderPath, const std::string& baseName, int days) {
    // A negative count would put the cutoff in the future and take today's files.
    if (days < 0 || days > kMaxPurgeDays) return;
    // kSecondsPerDay is 64-bit, so the product is computed in 64 bits.
    PurgeBefore(folderPath, baseName, tal::platform::TimeNow() - days * kSecondsPerDay);
}

void NFileLog::WriteLine(const char* sourceFile, int line, const char* message) {
    char location[kLocationSize];
    std::snprintf(location, sizeof location, "%s(%d)", BareFileName(sourceFile ? sourceFile : ""), line);

    // Held to the end of the function: the day change, the append and the roll-over must be one
    // step, or two threads could both advance the index.
    NSyncObject sync(&lock_);
    const int64_t nowMs = tal::platform::TimeNowMs();
    // Rounds down rather than toward zero, which keeps the milliseconds in 0 to 999 for times
    // before the epoch too: -1 ms gives second -1 and millisecond 999.
    const int64_t seconds = nowMs / 1000 - (nowMs % 1000 < 0 ? 1 : 0);
    const int millisecond = static_cast<int>(nowMs - seconds * 1000);
    tal::platform::LocalFields now;
    if (!tal::platform::ToLocalFields(seconds, now)) return;
    // A new day starts again at the unnumbered file. This happens on the first line of the day,
    // not at midnight.
    if (now.year != year_ || now.month != month_ || now.day != day_) {
        year_ = now.year;
        month_ = now.month;
        day_ = now.day;
        fileIndex_ = 0;
        fileSize_ = 0;
    }

    tal::platform::WriteFile file;
    if (!file.OpenForAppend(FileName(fileIndex_))) {
        // The folder may have been removed since the start. Making it again lets a later line
        // succeed; this one is dropped.
        tal::platform::MakeDirectory(folder_);
        return;
    }
    // Room for the longest location and message plus the padding, time stamp and newline, so a
    // full-length message still keeps its line end.
    char text[kLocationSize + kMessageSize + 128];
    int length = std::snprintf(text, sizeof text, "%-30s [%02d-%02d-%02d %02d:%02d:%02d.%03d] %s\n", location,
                               now.year, now.month, now.day, now.hour, now.minute, now.second, millisecond, message);
    if (length < 0) return;
    // snprintf returns the length it wanted to write, so the count is capped at what the buffer
    // really holds.
    size_t bytes = std::min(static_cast<size_t>(length), sizeof text - 1);
    // One write per line: with the file in append mode a crash loses at most
    // the line being written.
    if (file.Write(text, bytes)) fileSize_ += static_cast<int32_t>(bytes);
    // Tested after the write, so a line is not split between files and a file may pass the limit
    // by part of its last line.
    if (fileSize_ > kRollOverSize) {
        ++fileIndex_;
        fileSize_ = 0;
    }
}
