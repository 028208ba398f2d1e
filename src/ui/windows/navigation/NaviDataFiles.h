#pragma once
// The player's own waypoint lists: text files in "Navigationdata" under the
// start folder, one place a line ("map x/y words..."). The navigation window
// lists them in the pop-up list (window 26) and loads the one chosen.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class UIWindow;

namespace tal::navi {

// Pieces longer than this are read as lines of their own.
inline constexpr size_t kWaypointPieceBytes = 1023;

// The names of "*.txt" in "<startFolder>\Navigationdata", in the order the
// file system gives them.
std::vector<std::string> ListNaviDataFiles(const std::string& startFolder);
// "<startFolder>\Navigationdata\<name>", or empty for a name that is empty
// or would lead out of the folder.
std::string NaviDataFilePath(const std::string& startFolder, const std::string& name);
// The words of each line (piece) of a waypoint file.
std::vector<std::vector<std::string>> SplitWaypointLines(std::span<const uint8_t> bytes);

// Closes the pop-up list, refills `names` and, when there are any, opens the
// list for them next to the navigation window's top right corner, the
// window being the receiver of the choice. False when nothing was found.
bool OpenNaviDataFileList(UIWindow& navigationWnd, const std::string& startFolder, std::vector<std::string>& names);
// Replaces the navigation results by the file at `index` of `names` and,
// while a replay is recorded, hands `recorder` the entries as record 911.
// False when there is no such file or it cannot be read.
bool LoadNaviDataFileAt(const std::vector<std::string>& names, int index, const std::string& startFolder,
                        UIWindow* recorder);

}  // namespace tal::navi
