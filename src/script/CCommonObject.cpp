#include "script/CCommonObject.h"

#include "resource/CFile.h"

#include <cstring>

namespace {

CCommonObject::PathLocalizer g_localizer;

bool IsComment(const char* text) { return text[0] == '/' && text[1] == '/'; }

}  // namespace

void CCommonObject::SetPathLocalizer(PathLocalizer localizer) { g_localizer = std::move(localizer); }

bool CCommonObject::ReadLines(std::vector<const char*>& out, const std::string& fileName, int mode) {
    out.clear();
    if (out.capacity() < 4096) out.reserve(4096);
    std::string name = g_localizer ? g_localizer(fileName) : fileName;

    CFile file;
    if (!file.Open(name, 0)) return false;
    const uint32_t size = file.Size();
    auto buffer = std::make_unique<char[]>(size_t(size) + 1);
    if (size) std::memcpy(buffer.get(), file.Data(), size);
    buffer[size] = '\0';
    file.Close();

    char* text = buffer.get();
    char* field = text;
    for (uint32_t i = 0; i < size; ++i) {
        char& c = text[i];
        if (c == '#') {
            if (IsComment(field)) continue;
            c = '\0';
            out.push_back(field);
            if (mode == 2) out.push_back(nullptr);
            field = &c + 1;
        } else if (c == '\r' || c == '\n') {
            // A table saved with LF alone keeps the last text of each line
            // like a CR LF one.
            c = '\0';
            if ((mode == 1 || mode == 2) && *field != '\0' && !IsComment(field)) out.push_back(field);
            field = &c + 1;
        }
    }
    // A last line without its line end is still a line: a file saved without
    // a final newline keeps its last text.
    if ((mode == 1 || mode == 2) && *field != '\0' && !IsComment(field)) out.push_back(field);
    buffers_.push_back(std::move(buffer));
    return true;
}
