// Waypoint files: listing, the pop-up list of their names and loading one
// into the navigation results.
#include "ui/windows/navigation/NaviDataFiles.h"

#include "platform/Fs.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <algorithm>
#include <cstring>

namespace tal::navi {
namespace {

constexpr const char* kDataFolder = "\\Navigationdata";
constexpr const char* kDataSeparators = "\t ,\n";
constexpr int kDataPopup = 26;
constexpr int kDataMsgAddRow = 31;
constexpr int kDataMsgSelectRow = 40;
constexpr int kDataMsgReceiver = 83;
constexpr int kDataNavigationWindow = 203;
constexpr int kDataPopupWidth = 160;
constexpr int kDataPopupMaxHeight = 160;
constexpr int kDataRowHeight = 16;
// Measured from the window's right edge to the list's left edge: a list 160 wide placed at width -
// 165 ends 5 pixels inside the window.
constexpr int kDataPopupRight = 165;
constexpr int kDataPopupTop = 36;
constexpr uint16_t kDataResultsRecord = 911;

// Appends copies of the words, so they stay valid after the file's bytes are gone. Runs of
// separators yield no empty words.
void DataWords(std::string_view piece, std::vector<std::string>& words) {
    size_t at = 0;
    while (at < piece.size()) {
        const size_t start = piece.find_first_not_of(kDataSeparators, at);
        if (start == std::string_view::npos) break;
        // The last word may have no separator after it; the search then gives npos, which the
        // minimum turns into the end of the piece.
        const size_t end = std::min(piece.find_first_of(kDataSeparators, start), piece.size());
        words.emplace_back(piece.substr(start, end - start));
        at = end;
    }
}

}  // namespace

std::vector<std::string> ListNaviDataFiles(const std::string& startFolder) {
    return platform::ListFolder(startFolder + kDataFolder, "*.txt");
}

std::string NaviDataFilePath(const std::string& startFolder, const std::string& name) {
    // A bare name: no separator of either kind, no drive, no "..".
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos || name == "." ||
        !platform::StaysInsideFolder(name))
        return {};
    // The folder constant brings its own leading backslash: start folder "G" and name "a.txt" give
    // "G\Navigationdata\a.txt".
    return startFolder + kDataFolder + "\\" + name;
}

std::vector<std::vector<std::string>> SplitWaypointLines(std::span<const uint8_t> bytes) {
    std::vector<std::vector<std::string>> lines;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t at = 0;
    while (at < all.size()) {
        // One piece as a line reader with a 1024-byte buffer gives it: up to
        // and with the line feed, at most 1023 bytes. A zero byte ends the
        // text of the piece, as it would a C string.
        size_t end = std::min(all.find('\n', at), all.size() - 1) + 1;
        // A line of 2000 bytes becomes pieces of 1023 and 977 bytes, and a word lying across the
        // cut is split in two.
        end = std::min(end, at + kWaypointPieceBytes);
        std::string_view piece = all.substr(at, end - at);
        piece = piece.substr(0, std::min(piece.size(), piece.find('\0')));
        std::vector<std::string> words;
        DataWords(piece, words);
        // A blank line adds an empty word list, so the result has one entry for each piece.
        lines.push_back(std::move(words));
        // Continues after the whole piece, not after its zero byte, so the rest of a piece cut by
        // a zero is dropped.
        at = end;
    }
    return lines;
}

bool OpenNaviDataFileList(UIWindow& navigationWnd, const std::string& startFolder, std::vector<std::string>& names) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // An open list is closed before names changes, since its rows were filled from the old names.
    // It stays closed when no file is found.
    if (windows.GetWindow(kDataPopup)) windows.DeleteWindow(kDataPopup);
    names = ListNaviDataFiles(startFolder);
    if (names.empty()) return false;
    UIWindow* popup = windows.MakeWindow(kDataPopup);
    if (!popup) return false;
    for (const std::string& name : names)
        popup->SendMsg(&navigationWnd, kDataMsgAddRow, reinterpret_cast<intptr_t>(name.c_str()));
    popup->SendMsg(&navigationWnd, kDataMsgSelectRow, 0);
    // Five files give 5 * 16 = 80 pixels; from ten files on the height stays at 160.
    const size_t height = std::min<size_t>(kDataRowHeight * names.size(), kDataPopupMaxHeight);
    popup->Resize(kDataPopupWidth, static_cast<int>(height));
    popup->SendMsg(&navigationWnd, kDataMsgReceiver, kDataNavigationWindow);
    // Worked out inside the navigation window first; ToScreen then changes both values in place
    // for the move.
    int sx = navigationWnd.width - kDataPopupRight, sy = kDataPopupTop;
    navigationWnd.ToScreen(sx, sy);
    popup->Move(sx, sy);
    return true;
}

bool LoadNaviDataFileAt(const std::vector<std::string>& names, int index, const std::string& startFolder,
                        UIWindow* recorder) {
    // The negative test comes first, so the later cast to size_t cannot turn a negative index into
    // a huge one.
    if (index < 0 || index >= static_cast<int>(names.size())) return false;
    const std::string path = NaviDataFilePath(startFolder, names[static_cast<size_t>(index)]);
    if (path.empty()) return false;
    CNaviMgr& navi = CNaviMgr::GetInstance();
    if (!navi.LoadWaypointFile(path)) return false;
    // Recording does not affect the outcome: without a recorder, without results or with an empty
    // blob the load still returns true.
    if (recorder && navi.GetResultCount() > 0) {
        const std::vector<uint8_t> blob = navi.ResultsRecordBlob();
        if (!blob.empty()) recorder->RecordWindowData(kDataResultsRecord, blob);
    }
    return true;
}

}  // namespace tal::navi

// Reads the whole file before touching the results, so a failed read leaves the earlier list as it
// was. After that the list is replaced, even by a file that holds no lines.
bool CNaviMgr::LoadWaypointFile(const std::string& gamePath) {
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(gamePath, bytes)) return false;
    ClearResults();
    for (const std::vector<std::string>& words : tal::navi::SplitWaypointLines(bytes)) AddWaypoint(words);
    // The rows are built once, after all the words have been handed over; built earlier they would
    // miss the later places.
    BuildFlatRows();
    return true;
}
