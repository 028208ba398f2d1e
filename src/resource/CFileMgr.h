#pragma once
// The archive set: the opened archives, newest first, and the order in which
// a file is looked for in them and on the disk.
#include "resource/CMemMapFile.h"
#include "resource/CVPak.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

// A file read whole. Images from archives carry 8 spare zero bytes after
// their size.
using FileImage = std::unique_ptr<uint8_t[]>;

class CFileMgr {
public:
    static CFileMgr& GetInstance();

    // Opens an archive and puts it at the front; one that fails to open stays
    // with an empty table and never matches a name.
    bool AddArchive(const std::string& path);
    FileImage ReadFile(const std::string& name, uint32_t& outSize, bool diskOnly);
    FileImage ReadFromDisk(const std::string& name, uint32_t& outSize);
    FileImage ReadFromArchives(const std::string& name, uint32_t& outSize);
    bool Exists(const std::string& name, bool diskOnly);

    void SetDataFolderFirst(bool on) { dataFolderFirst_ = on; }
    bool DataFolderFirst() const { return dataFolderFirst_; }
    size_t ArchiveCount() const { return archives_.size(); }

private:
    struct Archive {
        // Members die in reverse order: the file goes first, then its archive.
        std::unique_ptr<CVPak> archive;
        std::unique_ptr<CMemMapFile> file;
    };

    std::list<Archive> archives_;
    bool dataFolderFirst_ = false;
};

// The disk test of CFileMgr::Exists alone.
bool DiskFileExists(const std::string& name);
