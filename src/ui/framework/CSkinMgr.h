#pragma once
// Interface skins: folders or ".zip" files under "skin\" whose pictures take
// the place of the built-in interface pictures. Lists them, keeps the chosen
// one, gives its picture folder and unpacks a zip skin on first use into
// "_tmpskin_\<name>" (in process, refusing entries that would land outside
// that folder). What it unpacked is deleted when the manager goes away, and
// nothing else. The colour chip gives the fixed text colours a skin may
// change. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class CSkinMgr {
public:
    static constexpr const char* kDefaultName = "<Basic Skin>";
    // The name is saved into the options file and read back at the next
    // start: an absurd one is not offered.
    static constexpr size_t kMaxNameLength = 64;
    // Bounds of one zip skin.
    static constexpr uint64_t kMaxUnpackedBytes = 64ull << 20;
    static constexpr size_t kMaxEntries = 4096;
    void SetUnpackLimit(uint64_t bytes) { unpackLimit_ = bytes; }

    static CSkinMgr& GetInstance();

    CSkinMgr() = default;
    virtual ~CSkinMgr();
    CSkinMgr(const CSkinMgr&) = delete;
    CSkinMgr& operator=(const CSkinMgr&) = delete;

    // The saved skin name, set by the options loader before the list is made.
    void SetChosenName(const std::string& name);
    const std::string& GetChosenName() const { return chosen_; }

    void LoadSkinList();
    int GetCurrentIndex() const { return current_; }
    size_t GetSkinCount() const { return names_.size(); }
    std::string GetSkinName() const { return GetSkinNameAt(current_); }
    std::string GetSkinPath() const { return GetSkinPathAt(current_); }
    std::string GetSkinNameAt(int index) const;
    std::string GetSkinPathAt(int index) const;
    // A changed index drops the cached interface pictures, so they load
    // again from the new skin.
    void SelectSkin(int index);
    // Unpacks the current zip skin once per run. True when its folder is
    // there to use afterwards (also for a folder skin).
    bool ExtractZipSkin();
    // The current skin's picture folder for the interface-path resolver
    // (unpacking a zip skin first), or empty without a usable skin.
    std::string GetPictureFolder();
    // Deletes the files and folders this run unpacked (the destructor does it too).
    void RemoveUnpacked();

    // The unpack folder of a zip skin, relative to the working folder.
    static std::string UnpackFolder(const std::string& name);

private:
    bool Unpack(const std::string& zipPath, const std::string& target);
    void UndoTo(size_t files, size_t folders);

    std::string chosen_ = kDefaultName;
    uint64_t unpackLimit_ = kMaxUnpackedBytes;
    int current_ = -1;
    std::vector<std::string> names_;
    std::vector<std::string> paths_;
    std::vector<int> isZip_;
    std::vector<int> unpacked_;
    std::vector<std::string> files_;  // the entry of the skin folder
    // Everything this run created on disk, in creation order.
    std::vector<std::string> createdFiles_;
    std::vector<std::string> createdFolders_;
};

// The colour of the colour chip's pixel (column, row) in red, green and blue.
// A pixel outside the chip, or no chip at all, reads as pure red.
void GetColorChipColor(int column, int row, int& red, int& green, int& blue);
// The same as a GDI colour (0x00BBGGRR).
uint32_t GetColorChipGdi(int column, int row);
// As a GDI colour, or `missing` where the chip has no such pixel or does not
// load (the controls draw black there).
uint32_t GetColorChipGdi(int column, int row, uint32_t missing);
