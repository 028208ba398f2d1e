/*
 * Turns chat histories into text files, one file per source. SaveChatLogFiles makes sure the
 * folder exists and hands each usable source to WriteChatLog, which cleans the caption, tries
 * numbered names until one can be created and writes the lines in a single call. A failure comes
 * back as an empty path, and the loop then moves on to the next source without a notice.
 */
#include "ui/windows/chat/ChatLogFiles.h"

#include "foundation/Log.h"
#include "platform/Fs.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/chat/ChatLayoutFile.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace tal::chat {
namespace {

// Beyond this many numbered names the folder is taken for full.
constexpr int kMaxChatLogNumber = 99999;

// Only the part before the first dot counts, in any letter case, so "con.txt" matches. COM1 to
// COM9 and LPT1 to LPT9 match, while "COM10" has five characters and does not.
bool IsDeviceStem(const std::string& name) {
    const std::string stem = name.substr(0, name.find('.'));
    std::string upper;
    for (char c : stem) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (upper == device) return true;
    return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
           upper[3] <= '9';
}

bool WriteChatLogLines(platform::WriteFile& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return file.Write(text.data(), text.size());
}

}  // namespace

std::string ChatLogCaption(std::string_view caption) {
    std::string name = BoundChatCaption(caption);
    // Byte by byte: a separator hidden as the second byte of a two-byte
    // character would still split the path.
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || std::strchr("\\/:*?\"<>|", c)) c = '_';
    }
    // Looks back at the already changed byte, so "a...b" becomes "a._.b": the second dot is
    // replaced and the third then follows '_'.
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i] == '.' && name[i - 1] == '.') name[i] = '_';
    if (IsDeviceStem(name)) name.insert(name.begin(), '_');
    return name;
}

std::string WriteChatLog(const std::string& folder, std::string_view caption, const std::vector<std::string>& lines) {
    const std::string stem = "Chat_" + ChatLogCaption(caption);
    if (!platform::StaysInsideFolder("Chat\\" + stem)) return {};
    // Number 0 is the plain name without a suffix. The number has at least three digits and grows
    // when needed, as in "_001" and "_1000".
    for (int number = 0; number <= kMaxChatLogNumber; ++number) {
        char suffix[16] = "";
        if (number > 0) std::snprintf(suffix, sizeof suffix, "_%03d", number);
        const std::string path = folder + "\\" + stem + suffix + ".txt";
        // Measured inside the loop because the suffix lengthens the path, so a plain name may fit
        // where a numbered one does not.
        if (path.size() > kMaxChatLogPath) {
            LogLine("Chat log not saved: the path is too long");
            return {};
        }
        platform::WriteFile file;
        // Creating the file is itself the test for a free name, which leaves no gap between
        // looking and making.
        if (file.CreateNew(path)) {
            const bool written = WriteChatLogLines(file, lines);
            file.Close();
            return written ? path : std::string();
        }
        // Only a name in use (a dangling link included) sends us on to the next number.
        if (!platform::PathExists(path) && platform::ListFolder(folder, stem + suffix + ".txt").empty()) return {};
    }
    return {};
}

int SaveChatLogFiles(const std::string& startFolder, const std::vector<ChatLogSource>& sources) {
    // No start folder known is the current one, never the disk's root.
    const std::string folder = (startFolder.empty() ? std::string(".") : startFolder) + "\\Chat";
    if (!platform::IsDirectory(folder) && !platform::MakeDirectory(folder)) return 0;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    int written = 0;
    for (const ChatLogSource& source : sources) {
        if (!source.lines || (source.isTab && source.caption.empty())) continue;
        const std::string path = WriteChatLog(folder, source.caption, *source.lines);
        if (path.empty()) continue;
        ++written;
        windows.SendMsg(3);
        windows.SendMsg(1, path + " is Saved.", kChatLogSavedColour, 0);
    }
    return written;
}

}  // namespace tal::chat
