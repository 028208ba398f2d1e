#pragma once
// Timestamped lines in one text file per day ("name(20240131).txt"), with
// numbered follow-on files ("name(20240131)-0001.txt") once a file passes
// 3 MiB. Opening a log deletes its files older than 180 days.
#include "platform/CriticalSection.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>

class NFileLog {
public:
    static constexpr int32_t kRollOverSize = 0x300000;
    static constexpr int32_t kMaxFileIndex = 9999;
    static constexpr int kKeepDays = 180;
    static constexpr int kMaxPurgeDays = 365;

    // The log's folder is `folderName` under the working folder.
    NFileLog(const std::string& folderName, const std::string& baseName, bool enabled);
    virtual ~NFileLog();
    NFileLog(const NFileLog&) = delete;
    NFileLog& operator=(const NFileLog&) = delete;

    // False when today already has more numbered files than a log may have;
    // lines are written all the same.
    bool IsReady() const { return ready_; }

    // One line; a null log writes nothing. A line that cannot be written is lost.
    static void Write(NFileLog* log, const char* sourceFile, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    static void WriteIfEnabled(NFileLog* log, const char* sourceFile, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    static bool IsEnabled(const NFileLog* log);
    static void SetEnabled(NFileLog* log, bool flag);

    // Deletes the log files of `baseName` in `folderPath` dated before the day
    // `days` days ago. Nothing for a negative count or one above a year.
    static void PurgeOlderThan(const std::string& folderPath, const std::string& baseName, int days);

private:
    void WriteLine(const char* sourceFile, int line, const char* message);
    // Formats the line and writes it.
    void WriteFormatted(const char* sourceFile, int line, const char* format, va_list args);
    std::string FileName(int32_t index) const;

    bool ready_ = false;
    std::atomic<bool> enabled_;
    tal::platform::CriticalSection lock_;
    std::string folder_;
    std::string baseName_;
    int32_t year_ = 0;
    int32_t month_ = 0;
    int32_t day_ = 0;
    int32_t fileIndex_ = 0;
    int32_t fileSize_ = 0;
};
