/*
 * Keeps one list of skins in parallel vectors that share an index, with current_ pointing into it
 * or -1 for the built-in pictures. SetChosenName has to come before LoadSkinList, which matches
 * the saved name against the entries it finds. GetPictureFolder then leads through ExtractZipSkin
 * to Unpack, which logs each file and folder it creates. UndoTo walks that log backwards, both
 * after a failed unpacking and for the final clean-up. The colour chip functions at the end use no
 * manager state and read pixels through the interface bitmap cache.
 */
#include "ui/framework/CSkinMgr.h"

#include "platform/Fs.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "resource/ZipReader.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>

namespace {

constexpr const char* kSkinFolder = "skin";
// LoadSkinList spells this folder out again in a zip skin's path, so the two must change together.
constexpr const char* kUnpackRoot = "_tmpskin_";
constexpr const char* kColourChip = TAL_UI_FOLDER "colorchip.bmp";

bool IsZipName(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".zip";
}

// The components of an entry name, or false when the entry would leave its
// folder: absolute names, drive or stream names, and ".." anywhere.
bool SplitEntryName(const std::string& name, std::vector<std::string>& parts) {
    parts.clear();
    if (!tal::platform::StaysInsideFolder(name)) return false;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find_first_of("/\\", start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty parts are dropped, so a folder entry such as "icons/" gives just "icons".
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

CSkinMgr& CSkinMgr::GetInstance() {
    static CSkinMgr manager;
    return manager;
}

CSkinMgr::~CSkinMgr() { RemoveUnpacked(); }

void CSkinMgr::SetChosenName(const std::string& name) {
    // Only the name is stored; current_ does not move until LoadSkinList or SelectSkin runs.
    chosen_ = name.size() <= kMaxNameLength ? name : std::string(kDefaultName);
}

std::string CSkinMgr::UnpackFolder(const std::string& name) { return std::string(kUnpackRoot) + "\\" + name; }

// Rebuilds the list from disk. The log of created files and folders is kept, so skins unpacked
// before a reload are still deleted at the end.
void CSkinMgr::LoadSkinList() {
    names_.clear();
    paths_.clear();
    isZip_.clear();
    unpacked_.clear();
    files_.clear();
    current_ = -1;
    if (!tal::platform::IsDirectory(kSkinFolder)) return;
    for (const std::string& entry : tal::platform::ListFolder(kSkinFolder, "*.*")) {
        const std::string full = std::string(kSkinFolder) + "\\" + entry;
        std::string name, path;
        int zip = 0;
        if (tal::platform::IsDirectory(full)) {
            name = entry;
            // These paths climb two levels for the picture resolver, while the disk calls in this
            // class use names starting at "skin" or "_tmpskin_". The two forms are not
            // interchangeable.
            path = "..\\..\\skin\\" + name + "\\";
        } else if (IsZipName(entry)) {
            name = entry.substr(0, entry.size() - 4);
            path = "..\\..\\_tmpskin_\\" + name + "\\";
            zip = 1;
        } else {
            continue;
        }
        // An entry called just ".zip" leaves an empty name and is skipped here.
        if (name.empty() || name.size() > kMaxNameLength) continue;
        // The five vectors grow together; a push left out would shift every later skin's data.
        names_.push_back(name);
        paths_.push_back(path);
        isZip_.push_back(zip);
        unpacked_.push_back(0);
        files_.push_back(entry);
        // If a folder and a zip share the chosen name, the one listed later becomes current.
        if (name == chosen_) current_ = static_cast<int>(names_.size()) - 1;
    }
}

std::string CSkinMgr::GetSkinNameAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= names_.size()) return kDefaultName;
    return names_[static_cast<size_t>(index)];
}

std::string CSkinMgr::GetSkinPathAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= paths_.size()) return kDefaultName;
    return paths_[static_cast<size_t>(index)];
}

void CSkinMgr::SelectSkin(int index) {
    // An index outside the list means the built-in skin, and GetSkinNameAt(-1) below then yields
    // the default name.
    if (index < 0 || static_cast<size_t>(index) >= names_.size()) index = -1;
    if (index == current_) return;
    current_ = index;
    chosen_ = GetSkinNameAt(index);
    // The new index is already set, so a picture requested after the purge is looked up in the new
    // skin.
    tal::ui::PurgeUiBitmaps();
    CResMgr::GetInstance().PurgeExt("bmp");
}

bool CSkinMgr::ExtractZipSkin() {
    if (current_ < 0) return false;
    const size_t i = static_cast<size_t>(current_);
    if (!isZip_[i] || unpacked_[i]) return true;
    const std::string target = UnpackFolder(names_[i]);
    // A reload resets the unpacked flags, so a folder made earlier in the run is found here and
    // used again. It is not logged a second time.
    if (tal::platform::PathExists(target)) return true;
    // Log lengths before this attempt: a failure undoes only what was added since and leaves other
    // unpacked skins alone.
    const size_t files = createdFiles_.size(), folders = createdFolders_.size();
    bool ok = true;
    if (!tal::platform::IsDirectory(kUnpackRoot)) {
        ok = tal::platform::MakeDirectory(kUnpackRoot);
        if (ok) createdFolders_.push_back(kUnpackRoot);
    }
    ok = ok && tal::platform::MakeDirectory(target);
    if (ok) createdFolders_.push_back(target);
    // A refused or broken archive leaves nothing behind; the next lookup tries again.
    if (!ok || !Unpack(std::string(kSkinFolder) + "\\" + files_[i], target)) {
        UndoTo(files, folders);
        return false;
    }
    unpacked_[i] = 1;
    return true;
}

// Shrinks both logs to the given lengths, newest entry first. Files go before folders and
// subfolders before their parents, because a folder must be empty to be removed.
void CSkinMgr::UndoTo(size_t files, size_t folders) {
    while (createdFiles_.size() > files) {
        tal::platform::RemoveFile(createdFiles_.back());
        createdFiles_.pop_back();
    }
    while (createdFolders_.size() > folders) {
        tal::platform::RemoveDirectory(createdFolders_.back());
        createdFolders_.pop_back();
    }
}

bool CSkinMgr::Unpack(const std::string& zipPath, const std::string& target) {
    tal::ZipReader zip;
    if (!zip.Open(tal::platform::ResolveGamePath(zipPath))) return false;
    const auto& entries = zip.Entries();

    // The whole archive is checked before anything is written: one bad entry
    // refuses the skin.
    if (entries.size() > kMaxEntries) return false;
    uint64_t stated = 0;
    std::vector<std::vector<std::string>> split(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].link || !SplitEntryName(entries[i].name, split[i])) return false;
        stated += entries[i].size;
        if (stated > unpackLimit_) return false;
    }

    uint64_t written = 0;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& parts = split[i];
        if (parts.empty()) continue;
        // For a file the last part is its own name, so "a/b/c.bmp" makes folders a and b; a folder
        // entry makes all its parts.
        const size_t folders = entries[i].directory ? parts.size() : parts.size() - 1;
        std::string path = target;
        for (size_t k = 0; k < folders; ++k) {
            path += "\\" + parts[k];
            if (tal::platform::IsDirectory(path)) continue;
            if (!tal::platform::MakeDirectory(path)) return false;
            createdFolders_.push_back(path);
        }
        if (entries[i].directory) continue;
        path += "\\" + parts.back();
        // The sizes stated in the archive were only a first check. Each read gets what the bytes
        // really written have left of the limit.
        if (!zip.Read(i, unpackLimit_ - written, bytes)) return false;
        written += bytes.size();
        tal::platform::WriteFile file;
        // A name that is already there (twice in the archive) is not overwritten.
        if (!file.CreateNew(path)) return false;
        createdFiles_.push_back(path);
        if (!bytes.empty() && !file.Write(bytes.data(), bytes.size())) return false;
    }
    return true;
}

std::string CSkinMgr::GetPictureFolder() {
    // Without the test for -1, GetSkinPath would return the default skin's name as if it were a
    // folder.
    if (current_ < 0 || !ExtractZipSkin()) return {};
    return GetSkinPath();
}

void CSkinMgr::RemoveUnpacked() {
    // A folder that still holds something not made here stays.
    UndoTo(0, 0);
    std::fill(unpacked_.begin(), unpacked_.end(), 0);
}

void GetColorChipColor(int column, int row, int& red, int& green, int& blue) {
    const uint32_t gdi = GetColorChipGdi(column, row);
    red = static_cast<int>(gdi & 0xFF);
    green = static_cast<int>(gdi >> 8 & 0xFF);
    blue = static_cast<int>(gdi >> 16 & 0xFF);
}

uint32_t GetColorChipGdi(int column, int row) { return GetColorChipGdi(column, row, 0x0000FF); }

uint32_t GetColorChipGdi(int column, int row, uint32_t missing) {
    const CBitmapRes* chip = tal::ui::GetUiBitmap(kColourChip);
    if (!chip || column < 0 || row < 0 || column >= chip->width || row >= chip->height) return missing;
    const uint32_t pixel = chip->GetPixel(column, row);
    // Swaps the red and blue bytes and drops the top one: 0x123456 becomes 0x563412.
    return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
}
