// Saving a chat room's history. The file is named after the room's title,
// which another player chose: the name is cleaned so that it stays one
// ordinary file in the Chat folder, and an existing file is never replaced.
#include "ui/windows/common/UIChatRoomWnd.h"

#include "app/CMode.h"
#include "app/MainWindow.h"
#include "foundation/Log.h"
#include "platform/CodePage.h"
#include "platform/Fs.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/framework/UIWindowMgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kRoomLogStemBytes = 64;
constexpr int kRoomLogLastNumber = 999;
constexpr uint32_t kRoomLogSavedColour = 0x00FF00;

bool IsDeviceName(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == device) return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

}  // namespace

std::string& UIChatRoomWnd::LogBaseFolder() {
    static std::string folder;
    return folder;
}

std::string UIChatRoomWnd::LogFileStem(const std::string& title) {
    // Whole characters only, so that a cut never leaves half of one.
    const std::string_view text(title.data(), std::min(title.find('\0'), title.size()));
    const int codePage = ServiceCodePage();
    size_t end = 0;
    while (end < text.size()) {
        const int step = tal::platform::CharBytes(codePage, text.data() + end, static_cast<int>(text.size() - end));
        if (end + static_cast<size_t>(step) > kRoomLogStemBytes) break;
        end += static_cast<size_t>(step);
    }
    std::string stem(text.substr(0, end));
    // Byte by byte: a separator hidden in a two-byte character still splits a path.
    for (char& c : stem) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::strchr("\"*/:<>?\\|", c)) c = '_';
    }
    for (size_t i = stem.size(); i > 0 && (stem[i - 1] == '.' || stem[i - 1] == ' '); --i) stem[i - 1] = '_';
    if (stem.empty()) stem = "_";
    if (IsDeviceName(stem)) stem.insert(stem.begin(), '_');
    return stem;
}

std::string UIChatRoomWnd::SaveChatLog() {
    const std::string base = LogBaseFolder().empty() ? GetStartDirectory() : LogBaseFolder();
    const std::string folder = (base.empty() ? std::string(".") : base) + "\\Chat";
    if (!tal::platform::IsDirectory(folder) && !tal::platform::MakeDirectory(folder)) return {};
    const std::string stem = LogFileStem(room.title);
    if (!tal::platform::StaysInsideFolder("Chat\\" + stem + ".txt")) return {};
    std::string text;
    if (history)
        for (const std::string& row : history->rows) text += row + "\r\n";
    for (int number = 0; number <= kRoomLogLastNumber; ++number) {
        char suffix[8] = "";
        if (number > 0) std::snprintf(suffix, sizeof suffix, "%03d", number);
        const std::string path = folder + "\\" + stem + suffix + ".txt";
        tal::platform::WriteFile file;
        if (!file.CreateNew(path)) {
            if (tal::platform::PathExists(path)) continue;
            tal::LogLine("Chat room log not saved: the file cannot be made");
            return {};
        }
        const bool written = file.Write(text.data(), text.size());
        file.Close();
        if (!written) return {};
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        windows.SendMsg(3);
        windows.SendMsg(1, path + " is Saved.", kRoomLogSavedColour, 0, 0);
        return path;
    }
    return {};
}
