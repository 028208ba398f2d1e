// Saving a chat room's history. The file is named after the room's title,
// which another player chose: the shared log-file rule keeps it one ordinary
// file in the Chat folder, and an existing file is never replaced.
#include "ui/windows/common/UIChatRoomWnd.h"

#include "app/MainWindow.h"
#include "foundation/Log.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/ChatLogFile.h"

namespace {

constexpr uint32_t kRoomLogSavedColour = 0x00FF00;

}  // namespace

std::string& UIChatRoomWnd::LogBaseFolder() {
    static std::string folder;
    return folder;
}

std::string UIChatRoomWnd::SaveChatLog() {
    const std::string folder =
        tal::ui::LogFolder(LogBaseFolder().empty() ? GetStartDirectory() : LogBaseFolder(), "Chat");
    if (folder.empty()) return {};
    static const std::vector<std::string> kNoRows;
    const std::string path = tal::ui::WriteNumberedLog(folder, room.title, history ? history->rows : kNoRows);
    if (path.empty()) {
        tal::LogLine("Chat room log not saved: the file cannot be made");
        return {};
    }
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(3);
    windows.SendMsg(1, path + " is Saved.", kRoomLogSavedColour, 0, 0);
    return path;
}
