#pragma once
// Folder listing, creation and deletion on game paths ('\' separators), and
// the clipboard. Failures show in the results only.
#include <list>
#include <string>
#include <vector>

// Appends the names found for folder + pattern ("skin\\" + "*.bmp"): files and
// folders alike, without "." and "..", in the order the system reports them.
void ListFolder(std::list<std::string>& names, const std::string& folder, const std::string& pattern);
void ListFolderToVector(std::vector<std::string>& names, const std::string& folder, const std::string& pattern);

// Creates every missing folder of a path. False for an empty path or at the
// first folder that cannot be made (folders made before stay).
bool MakeFolderPath(const std::string& path);

// Deletes a folder with everything in it; failures are passed over. Links are
// removed, never followed, the path itself included.
void DeleteFolderTree(const std::string& path);

// Puts text in the service's code page on the clipboard as plain text. False
// for an empty text or when the clipboard cannot take it.
bool CopyTextToClipboard(const std::string& text, int codePage = 949);
