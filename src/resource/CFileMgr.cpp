/*
 * Looks files up in the opened archives and on the disk and returns them as whole memory images.
 * ReadFile sets the order of the two places, and dataFolderFirst_ turns it round. Among the
 * archives the newest comes first, so one added later hides equal names in earlier ones.
 */
#include "resource/CFileMgr.h"

#include "foundation/Log.h"
#include "platform/Fs.h"

#include <cstring>
#include <vector>

CFileMgr& CFileMgr::GetInstance() {
    static CFileMgr instance;
    return instance;
}

bool CFileMgr::AddArchive(const std::string& path) {
    Archive pair;
    pair.file = std::make_unique<CMemMapFile>();
    pair.archive = std::make_unique<CVPak>();
    bool opened = pair.file->Open(path);
    // Moving the pair leaves both heap objects where they are, so the pointer handed to the
    // archive below holds while the list keeps them.
    archives_.push_front(std::move(pair));
    Archive& front = archives_.front();
    bool ok = front.archive->Open(opened ? front.file.get() : nullptr);
    if (!ok) tal::Logf("Archive %s not used: %s", path.c_str(), opened ? front.archive->LastError().c_str() : "cannot be opened");
    return ok;
}

FileImage CFileMgr::ReadFile(const std::string& name, uint32_t& outSize, bool diskOnly) {
    if (diskOnly) return ReadFromDisk(name, outSize);
    if (dataFolderFirst_) {
        if (FileImage image = ReadFromDisk(name, outSize)) return image;
        return ReadFromArchives(name, outSize);
    }
    if (FileImage image = ReadFromArchives(name, outSize)) return image;
    return ReadFromDisk(name, outSize);
}

FileImage CFileMgr::ReadFromArchives(const std::string& name, uint32_t& outSize) {
    // The name is hashed once and the key serves every archive.
    HashedName key;
    if (!key.Set(name)) return nullptr;  // no stored name is that long
    for (Archive& pair : archives_) {
        VPakEntry entry;
        if (!pair.archive->FindEntry(key, &entry)) continue;
        // The entry fills the first realSize bytes whole or fails: only the
        // eight bytes after it need clearing.
        FileImage image(new (std::nothrow) uint8_t[static_cast<size_t>(entry.realSize) + 8]);
        // A failed allocation or a failed read moves on to the next older archive.
        if (!image) continue;
        std::memset(image.get() + entry.realSize, 0, 8);
        if (pair.archive->ReadEntry(entry, image.get())) {
            outSize = entry.realSize;
            return image;
        }
    }
    return nullptr;
}

FileImage CFileMgr::ReadFromDisk(const std::string& name, uint32_t& outSize) {
    std::vector<uint8_t> bytes;
    if (!tal::platform::ReadWholeFile(name, bytes)) return nullptr;
    // Empty files count as missing; sizes are 32-bit throughout.
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFull) return nullptr;
    // The closing parentheses zero the buffer, so disk images end in eight zero bytes as well.
    FileImage image(new (std::nothrow) uint8_t[bytes.size() + 8]());
    if (!image) return nullptr;
    std::memcpy(image.get(), bytes.data(), bytes.size());
    outSize = static_cast<uint32_t>(bytes.size());
    return image;
}

// The answer is only yes or no, so dataFolderFirst_ plays no part. A name too long for a key is
// still tried on the disk.
bool CFileMgr::Exists(const std::string& name, bool diskOnly) {
    if (!diskOnly) {
        HashedName key;
        if (key.Set(name)) {
            for (Archive& pair : archives_) {
                if (pair.archive->FindEntry(key, nullptr)) return true;
            }
        }
    }
    return DiskFileExists(name);
}

bool DiskFileExists(const std::string& name) { return tal::platform::PathExists(name); }
