#include "app/ClientInfo.h"

#include "foundation/MarkupNode.h"
#include "resource/CFile.h"
#include "resource/CFileMgr.h"

#include <string_view>
#include <vector>

namespace {

// Walks the whole tree without recursion: a damaged file may nest deeply.
bool HoldsElement(const MarkupNode* first, std::string_view name) {
    std::vector<const MarkupNode*> pending{first};
    while (!pending.empty()) {
        const MarkupNode* node = pending.back();
        pending.pop_back();
        for (; node; node = node->NextSibling()) {
            if (node->Name() == name) return true;
            if (node->FirstChild()) pending.push_back(node->FirstChild());
        }
    }
    return false;
}

}  // namespace

bool LoadClientInfo(const std::string& fileName) {
    CFile file;
    if (!file.Open(fileName, 0, true, false)) return false;
    MarkupDocument document;
    const char* text = reinterpret_cast<const char*>(file.Data());
    document.Parse(text, text + file.Size());
    if (HoldsElement(document.FirstChild(), "readfolder")) CFileMgr::GetInstance().SetDataFolderFirst(true);
    return true;
}
