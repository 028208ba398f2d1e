#pragma once
// Log files named after names other players chose (whisper partners, chat
// room titles): "<folder>\<name>.txt", then "<folder>\<name>001.txt", ...
// The name is made harmless before it reaches the disk, and an existing file
// is never replaced or extended.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tal::ui {

// Longest name part of a log file, in bytes.
inline constexpr size_t kMaxLogNameBytes = 64;

// The name as a file name: cut at its first zero and to kMaxLogNameBytes
// (whole characters of the service's code page); each of " * / : < > ? \ |
// and every control byte replaced by '_'; trailing dots and spaces turned
// into '_'; no ".." left; a device name ("CON", "COM0", "CLOCK$", ...)
// prefixed with '_'; "_" for an empty name.
std::string SafeLogName(std::string_view name);

// "<startFolder>\<sub>", made when missing; "" when it can be neither found
// nor made. An empty start folder is the current one.
std::string LogFolder(const std::string& startFolder, const std::string& sub);

// Writes the lines, each ended by CR LF, to the first free name of
// folder\<safe name>.txt, folder\<safe name>001.txt, ... created exclusively.
// The path written, or "" when none could be made.
std::string WriteNumberedLog(const std::string& folder, std::string_view name, const std::vector<std::string>& lines);

}  // namespace tal::ui
