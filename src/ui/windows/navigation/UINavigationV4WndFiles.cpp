// The navigation window's route files: the list in the pop-up window 26 and
// the loading of the chosen file into the results.
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include "app/MainWindow.h"
#include "platform/Fs.h"
#include "ui/controls/UIComboBoxWnd.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/NaviWindowSource.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kNaviFilesPopup = 26;
constexpr size_t kNaviFilesPiece = 1023;
// A route file is a hand-written list of places; far larger ones are refused
// rather than read into memory.
constexpr uint64_t kNaviFilesMaxBytes = 16u << 20;
constexpr uint16_t kNaviFilesRecord = 911;

std::vector<std::string> NaviFilesWords(const std::string& piece) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : piece) {
        if (ch == '\t' || ch == ' ' || ch == ',' || ch == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(ch);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

std::vector<std::string> UINavigationV4Wnd::ListNaviDataFiles() {
    return tal::platform::ListFolder(GetStartDirectory() + "\\Navigationdata\\", "*.txt");
}

std::string UINavigationV4Wnd::NaviDataPath(const std::string& name) {
    return GetStartDirectory() + "\\Navigationdata\\" + name;
}

void UINavigationV4Wnd::OpenFileList() {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (mgr.GetWindow(kNaviFilesPopup)) mgr.DeleteWindow(kNaviFilesPopup);
    fileNames.clear();
    for (std::string& name : ListNaviDataFiles())
        if (name != "." && name != "..") fileNames.push_back(std::move(name));
    if (fileNames.empty()) return;
    UIWindow* popup = mgr.MakeWindow(kNaviFilesPopup);
    if (!popup) return;
    for (const std::string& name : fileNames) popup->SendMsg(this, 31, reinterpret_cast<intptr_t>(name.c_str()));
    popup->SendMsg(this, 40, 0);
    const int count = static_cast<int>(fileNames.size());
    popup->Resize(160, std::min(16 * count, 160));
    // The choice comes back to this window (message 39).
    if (auto* list = dynamic_cast<UIComboBoxWnd*>(popup)) list->SetOwner(this);
    int px = width - 165, py = 36;
    ToScreen(px, py);
    popup->Move(px, py);
}

bool UINavigationV4Wnd::LoadNaviDataFile(int index) {
    if (!source || index < 0 || index >= static_cast<int>(fileNames.size())) return false;
    const std::string& name = fileNames[static_cast<size_t>(index)];
    // The name came from the folder's listing; anything that could leave the folder is refused.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "..") return false;
    const std::string path = NaviDataPath(name);
    uint64_t size = 0;
    std::vector<uint8_t> bytes;
    if (!tal::platform::FileSize(path, size) || size > kNaviFilesMaxBytes) return false;
    if (!tal::platform::ReadWholeFile(path, bytes)) return false;
    source->ClearResults();
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = at;
        while (end < bytes.size() && end - at < kNaviFilesPiece) {
            if (bytes[end++] == '\n') break;
        }
        const std::string piece(reinterpret_cast<const char*>(bytes.data() + at), end - at);
        at = end;
        source->AddWaypoint(NaviFilesWords(piece));
    }
    source->BuildFlatRows();
    if (source->GetResultCount() > 0) {
        const std::vector<uint8_t> blob = source->SerializeResults();
        RecordWindowData(kNaviFilesRecord, blob);
    }
    FillResultList();
    SendMsg(this, 6, kFileEventId);
    return true;
}
