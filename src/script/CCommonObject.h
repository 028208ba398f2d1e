#pragma once
// The reader of the client's '#'-separated text tables. It keeps every file
// it has read, so the field pointers it hands out stay valid until it dies.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCommonObject {
public:
    CCommonObject() = default;
    virtual ~CCommonObject() = default;
    CCommonObject(const CCommonObject&) = delete;
    CCommonObject& operator=(const CCommonObject&) = delete;

    // Mode 0: the '#'-ended fields. Mode 1: also the text after a line's last
    // '#'. Mode 2: as 1, with a null entry after each '#'-ended field. Lines
    // end with CR LF or LF; text after the last line end is dropped. A field
    // that begins with "//" comments out the rest of its line. False when the
    // file cannot be read (the list is then empty).
    bool ReadLines(std::vector<const char*>& out, const std::string& fileName, int mode);
    // Frees every file kept so far: the field pointers handed out before
    // become invalid.
    void FreeBuffers() { buffers_.clear(); }
    size_t BufferCount() const { return buffers_.size(); }

    // The language layer puts its folder in front of table names once it
    // exists; until then names are used as given.
    using PathLocalizer = std::function<std::string(const std::string&)>;
    static void SetPathLocalizer(PathLocalizer localizer);

private:
    std::vector<std::unique_ptr<char[]>> buffers_;
};
