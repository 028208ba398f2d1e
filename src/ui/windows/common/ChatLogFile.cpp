#include "ui/windows/common/ChatLogFile.h"

#include "platform/Fs.h"
#include "ui/framework/TextStep.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace tal::ui {
namespace {

// Beyond this many numbered names the folder is taken for full.
constexpr int kMaxLogNumber = 999;

bool IsDeviceStem(const std::string& name) {
    std::string upper;
    for (char c : name.substr(0, name.find('.')))
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!upper.empty() && upper.back() == ' ') upper.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
        if (upper == device) return true;
    return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '0' &&
           upper[3] <= '9';
}

}  // namespace

std::string SafeLogName(std::string_view name) {
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    std::string safe = tal::CutToBytes(name, kMaxLogNameBytes);
    // Byte by byte: a separator hidden as the second byte of a double-byte
    // character would still split the path.
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::strchr("\"*/:<>?\\|", c)) c = '_';
    }
    // Some file systems drop trailing dots and spaces, so "a." would be "a".
    for (size_t i = safe.size(); i > 0 && (safe[i - 1] == '.' || safe[i - 1] == ' '); --i) safe[i - 1] = '_';
    for (size_t i = 1; i < safe.size(); ++i)
        if (safe[i] == '.' && safe[i - 1] == '.') safe[i] = '_';
    if (safe.empty() || IsDeviceStem(safe)) safe.insert(safe.begin(), '_');
    return safe;
}

std::string LogFolder(const std::string& startFolder, const std::string& sub) {
    const std::string folder = (startFolder.empty() ? std::string(".") : startFolder) + "\\" + sub;
    if (!platform::IsDirectory(folder) && !platform::MakeDirectory(folder)) return {};
    return folder;
}

std::string WriteNumberedLog(const std::string& folder, std::string_view name, const std::vector<std::string>& lines) {
    const std::string stem = SafeLogName(name);
    if (folder.empty() || !platform::StaysInsideFolder(stem + ".txt")) return {};
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    for (int number = 0; number <= kMaxLogNumber; ++number) {
        char suffix[8] = "";
        if (number > 0) std::snprintf(suffix, sizeof suffix, "%03d", number);
        const std::string path = folder + "\\" + stem + suffix + ".txt";
        platform::WriteFile file;
        if (file.CreateNew(path)) {
            const bool written = file.Write(text.data(), text.size());
            file.Close();
            return written ? path : std::string();
        }
        // Only a name in use sends us on to the next number.
        if (!platform::PathExists(path) && platform::ListFolder(folder, stem + suffix + ".txt").empty()) return {};
    }
    return {};
}

}  // namespace tal::ui
