// Feeds each input to the markup reader as a start-up file (clientinfo.xml)
// and reads it back as the start-up code does: every element's text, every
// connection's fields. Texts never outgrow the document, and every span
// lies inside the document's copy.
#include "FuzzQuiet.h"
#include "foundation/MarkupNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Check(const MarkupDocument& doc, const MarkupNode& node, size_t size) {
    if (node.GetText().size() > size) __builtin_trap();
    if (node.Begin() && (node.Begin() < doc.Begin() || node.Begin() > doc.End())) __builtin_trap();
    if (node.End() && (node.End() < doc.Begin() || node.End() > doc.End())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MarkupDocument doc;
    const char* text = reinterpret_cast<const char*>(data);
    doc.Parse(text, text + size);
    // Without recursion: hostile files nest deep.
    std::vector<const MarkupNode*> pending{&doc};
    while (!pending.empty()) {
        const MarkupNode* node = pending.back();
        pending.pop_back();
        Check(doc, *node, size);
        if (node->NextSibling()) pending.push_back(node->NextSibling());
        if (node->FirstChild()) pending.push_back(node->FirstChild());
    }
    if (const MarkupNode* info = doc.FindChild("clientinfo"))
        for (const MarkupNode* c = info->FindChild("connection"); c; c = c->FindNext("connection"))
            for (const char* field : {"address", "port", "version", "registrationweb", "langtype"})
                if (const MarkupNode* f = c->FindChild(field)) Check(doc, *f, size);
    return 0;
}
