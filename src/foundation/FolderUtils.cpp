#include "foundation/FolderUtils.h"

#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/Fs.h"

namespace {

std::vector<std::string> Search(const std::string& folder, const std::string& pattern) {
    // The search takes one path: whatever follows its last separator is the pattern.
    std::string path = folder + pattern;
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return tal::platform::ListFolder("", path);
    return tal::platform::ListFolder(path.substr(0, cut + 1), path.substr(cut + 1));
}

}  // namespace

void ListFolder(std::list<std::string>& names, const std::string& folder, const std::string& pattern) {
    for (std::string& name : Search(folder, pattern)) names.push_back(std::move(name));
}

void ListFolderToVector(std::vector<std::string>& names, const std::string& folder, const std::string& pattern) {
    for (std::string& name : Search(folder, pattern)) names.push_back(std::move(name));
}

bool MakeFolderPath(const std::string& path) {
    if (path.empty()) return false;
    for (size_t pos = path.find('\\');; pos = path.find('\\', pos + 1)) {
        std::string prefix = path.substr(0, pos);
        if (!tal::platform::PathExists(prefix) && !tal::platform::MakeDirectory(prefix)) return false;
        if (pos == std::string::npos) break;
    }
    return tal::platform::PathExists(path);
}

void DeleteFolderTree(const std::string& folder) {
    // An empty path would name the working folder and a bare separator the
    // root of the disk: neither is ever a folder to wipe.
    size_t end = folder.find_last_not_of("\\/");
    if (end == std::string::npos) return;
    const std::string path = folder.substr(0, end + 1);
    // A link standing for the tree itself goes like any entry: its target is never emptied.
    if (tal::platform::RemoveFile(path)) return;
    // Deleting needs write access to the folder itself on this system.
    tal::platform::MakeWritable(path);
    for (const std::string& name : tal::platform::ListFolder(path, "*")) {
        std::string entry = path + "\\" + name;
        // Files and links go first, so a link to a folder is removed, not followed.
        if (tal::platform::RemoveFile(entry)) continue;
        if (tal::platform::IsDirectory(entry)) {
            DeleteFolderTree(entry);
        } else {
            tal::platform::MakeWritable(entry);
            tal::platform::RemoveFile(entry);
        }
    }
    tal::platform::RemoveDirectory(path);
}

bool CopyTextToClipboard(const std::string& text, int codePage) {
    if (text.empty()) return false;
    return tal::platform::SetClipboardText(tal::platform::ToUtf8(codePage, text));
}
