/*
 * Lists a zip's entries through libzip and unpacks them one at a time into memory. Open fills the
 * entry list in archive order, so an index into it is also libzip's index, which Read relies on.
 * Close, also run at the start of Open, drops the archive and the list together.
 */
#include "resource/ZipReader.h"

#include <zip.h>

namespace tal {

namespace {

constexpr uint32_t kUnixFileType = 0170000;
constexpr uint32_t kUnixLink = 0120000;

}  // namespace

struct ZipReader::Archive {
    zip_t* zip = nullptr;
    // The archive is only read, so it is discarded rather than closed with a write-back.
    ~Archive() {
        if (zip) zip_discard(zip);
    }
};

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;

void ZipReader::Close() {
    archive_.reset();
    entries_.clear();
}

bool ZipReader::Open(const std::string& diskPath) {
    Close();
    int error = 0;
    zip_t* zip = zip_open(diskPath.c_str(), ZIP_RDONLY, &error);
    if (!zip) return false;
    archive_ = std::make_unique<Archive>();
    archive_->zip = zip;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // One unreadable entry fails the whole open, since skipping it would shift the later
        // indices.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 || !st.name) {
            Close();
            return false;
        }
        Entry entry;
        entry.name = st.name;
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.directory = !entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\');
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Unix packers keep the file mode in the upper 16 bits: mode 0120777 masked with 0170000
        // leaves 0120000, a link.
        if (zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            entry.link = ((attributes >> 16) & kUnixFileType) == kUnixLink;
        entries_.push_back(std::move(entry));
    }
    return true;
}

bool ZipReader::Read(size_t index, uint64_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    if (!archive_ || index >= entries_.size()) return false;
    zip_file_t* file = zip_fopen_index(archive_->zip, index, 0);
    if (!file) return false;
    // The stated size is not trusted: reading stops one byte past the bound.
    uint8_t buffer[16384];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        // Tested before appending, so `out` never grows past maxBytes; an entry of exactly
        // maxBytes passes.
        if (out.size() + static_cast<uint64_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    zip_fclose(file);
    if (!ok) out.clear();
    return ok;
}

}  // namespace tal
