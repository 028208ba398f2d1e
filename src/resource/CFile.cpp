/*
 * Gives access to one file at a time, either as a memory image obtained from CFileMgr or as a
 * write handle on the disk. Open chooses between them and closes what was open before, so image_
 * and handle_ are not both set. Read, Take and Seek move a position inside the image, while Write
 * needs the handle.
 */
#include "resource/CFile.h"

#include "foundation/UserNotice.h"
#include "resource/CFileMgr.h"

#include <cstring>

std::string MakeDataPath(const std::string& name) {
    std::string path = "data\\" + name;
    size_t colon = path.find(':', 1);
    // Cuts back to the drive letter: "data\C:\x" has its colon at 6, so substr(5) leaves "C:\x".
    if (colon != std::string::npos) path = path.substr(colon - 1);
    for (size_t pos; (pos = path.find("//")) != std::string::npos;) path.erase(pos, 1);
    return path;
}

bool FileExists(const std::string& name, bool diskOnly) {
    return CFileMgr::GetInstance().Exists(MakeDataPath(name), diskOnly);
}

CFile::~CFile() { Close(); }

bool CFile::Open(const std::string& name, int mode, bool inDataFolder, bool diskOnly) {
    Close();
    if (mode == 0) {
        name_ = inDataFolder ? MakeDataPath(name) : name;
        position_ = 0;
        uint32_t size = 0;
        FileImage image = CFileMgr::GetInstance().ReadFile(name_, size, diskOnly);
        if (!image) return false;
        image_ = std::move(image);
        size_ = size;
        return true;
    }
    if (!(mode & 1)) return false;
    // For writing, the name is used as given; inDataFolder and diskOnly have no effect.
    name_ = name;
    handle_ = std::make_unique<tal::platform::WriteFile>();
    if (!handle_->Create(name)) {
        handle_.reset();
        tal::ErrorMsg(name, 0);
        return false;
    }
    size_ = static_cast<uint32_t>(handle_->Size());
    return true;
}

bool CFile::Read(void* dst, uint32_t length) {
    if (handle_) return false;  // files opened for writing are not read back
    if (!image_) return false;
    // Summed in 64 bits, since position 10 plus length 0xFFFFFFFF would wrap to 9.
    if (static_cast<uint64_t>(position_) + length > size_) return false;
    std::memcpy(dst, image_.get() + position_, length);
    position_ += length;
    return true;
}

bool CFile::Seek(uint32_t offset, int origin) {
    if (handle_) return handle_->Seek(offset, origin);
    if (!image_) return false;
    // 32-bit arithmetic on purpose: an offset of 2^32 - n moves back n bytes.
    uint32_t target;
    switch (origin) {
        case 0: target = offset; break;
        case 1: target = position_ + offset; break;
        case 2: target = size_ + offset; break;
        default: return true;
    }
    // A move to before the start wraps to a huge target, so it too ends at size_ and fails.
    if (target > size_) {
        position_ = size_;
        return false;
    }
    position_ = target;
    return true;
}

// The pointer goes into the image itself and dies with Close or the next Open.
const uint8_t* CFile::Take(uint32_t length) {
    if (!image_ || static_cast<uint64_t>(position_) + length > size_) return nullptr;
    const uint8_t* p = image_.get() + position_;
    position_ += length;
    return p;
}

bool CFile::Write(const void* buffer, uint32_t length) { return handle_ && handle_->Write(buffer, length); }

void CFile::Close() {
    image_.reset();
    handle_.reset();
    position_ = 0;
    size_ = 0;
}
