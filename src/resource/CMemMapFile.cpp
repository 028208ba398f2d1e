/*
 * Serves byte ranges of one open file from a mapped view, moving the view when a request falls
 * outside it. When mapping fails the view limit is halved and, once it is below the request, set
 * to 0, after which ranges are read into a buffer. Open does not restore the limit, so reading
 * mode outlasts the file.
 */
#include "resource/CMemMapFile.h"

void CMemMapFile::Init() {
    // With a granularity of 65536 the mask is 0xFFFF0000, which rounds an offset down to a
    // mappable start.
    granularityMask_ = ~(tal::platform::MappedFile::AllocationGranularity() - 1);
    maxViewSize_ = kMaxViewSize;
    fileSize_ = viewStart_ = viewLength_ = 0;
    view_ = nullptr;
}

bool CMemMapFile::Open(const std::string& path) {
    Close();
    if (!file_.Open(path)) return false;
    // Archives are addressed with 32-bit offsets; a larger file cannot be one.
    if (file_.Size() > 0xFFFFFFFFull) {
        file_.Close();
        return false;
    }
    fileSize_ = static_cast<uint32_t>(file_.Size());
    viewStart_ = viewLength_ = 0;
    return true;
}

void CMemMapFile::Unmap() {
    if (view_ && maxViewSize_ != 0) file_.Unmap(view_, viewLength_);
    view_ = nullptr;
    viewLength_ = 0;
}

const uint8_t* CMemMapFile::GetData(uint32_t offset, uint32_t length) {
    if (!file_.IsOpen()) return nullptr;
    // Summed in 64 bits, since offset + length could wrap in 32 and pass the test.
    const uint64_t end = static_cast<uint64_t>(offset) + length;
    if (end > fileSize_) return nullptr;
    if (length == 0) {
        static const uint8_t kEmpty = 0;
        return &kEmpty;
    }
    if (maxViewSize_ != 0) {
        if (view_ && viewStart_ <= offset && end <= static_cast<uint64_t>(viewStart_) + viewLength_)
            return view_ + (offset - viewStart_);
        Unmap();
        while (maxViewSize_ != 0 && maxViewSize_ >= length) {
            uint32_t start = offset & granularityMask_;
            // The view must cover the whole request even after the size was halved.
            uint64_t want = maxViewSize_;
            // With a limit of 65536, offset 131000 and length 60000, start is 65536 and end
            // 191000, so the view grows to 125464.
            if (want < end - start) want = end - start;
            if (start + want > fileSize_) want = fileSize_ - start;
            const uint8_t* p = file_.Map(start, static_cast<size_t>(want));
            if (p) {
                view_ = p;
                viewStart_ = start;
                viewLength_ = static_cast<uint32_t>(want);
                return view_ + (offset - viewStart_);
            }
            maxViewSize_ /= 2;
        }
        maxViewSize_ = 0;  // reading mode from now on
        viewStart_ = viewLength_ = 0;
    }
    if (readBuffer_.size() < length) readBuffer_.resize(length);
    if (!file_.ReadAt(offset, readBuffer_.data(), length)) return nullptr;
    return readBuffer_.data();
}

void CMemMapFile::Close() {
    Unmap();
    file_.Close();
    fileSize_ = viewStart_ = viewLength_ = 0;
}
