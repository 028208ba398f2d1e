// Link markup in window texts: tag pairs around a visible part, with an
// optional <INFO> payload. An open tag without its close ends the work and
// keeps the rest of the text as it is.
#include "ui/framework/UIWindow.h"

namespace {

// The shared loop of the strippers: keep (or drop) what each pair encloses.
std::string StripPairs(const std::string& text, const std::string& open, const std::string& close, bool keepInside) {
    // Text without the open tag goes back as it came, so the loop below starts with a tag found.
    size_t f = text.find(open);
    if (f == std::string::npos) return text;
    std::string out;
    size_t pos = 0;
    while (f != std::string::npos) {
        // pos is the first byte not yet copied. With "a<URL>b</URL>c", f is 1, inside 6 and g 7,
        // so "a" goes out, then "b" if keepInside is set, and pos becomes 13 for the tail "c":
        // "abc", or "ac" when the inside is dropped.
        out.append(text, pos, f - pos);
        const size_t inside = f + open.size();
        const size_t g = text.find(close, inside);
        if (g == std::string::npos) {
            pos = f;  // no close tag: the rest stays unchanged
            break;
        }
        if (keepInside) out.append(text, inside, g - inside);
        pos = g + close.size();
        f = text.find(open, pos);
    }
    out.append(text, pos, std::string::npos);
    return out;
}

}  // namespace

// Only the tag marks go; an <INFO> payload between them stays in the result until StripInfoTag
// takes it out.
std::string UIWindow::StripTag(const std::string& text, const std::string& open, const std::string& close) {
    return StripPairs(text, open, close, true);
}
std::string UIWindow::StripItemTag(const std::string& text) { return StripTag(text, "<ITEM>", "</ITEM>"); }
std::string UIWindow::StripNaviTag(const std::string& text) { return StripTag(text, "<NAVI>", "</NAVI>"); }
std::string UIWindow::StripQuestTag(const std::string& text) { return StripTag(text, "<QUEST>", "</QUEST>"); }
std::string UIWindow::StripTipboxTag(const std::string& text) { return StripTag(text, "<TIPBOX>", "</TIPBOX>"); }
std::string UIWindow::StripUrlTag(const std::string& text) { return StripTag(text, "<URL>", "</URL>"); }
std::string UIWindow::StripInfoTag(const std::string& text) { return StripPairs(text, "<INFO>", "</INFO>", false); }

// Looks for open tags only, so true does not promise a closed pair. <ITEML> needs its own entry
// because "<ITEM>" is matched with its bracket.
bool UIWindow::HasLinkTags(const std::string& text) {
    for (const char* tag : {"<URL>", "<ITEM>", "<TIPBOX>", "<NAVI>", "<ITEML>", "<QUEST>"})
        if (text.find(tag) != std::string::npos) return true;
    return false;
}

// Positions are byte offsets into the text without this tag's marks and without payloads; marks of
// other tags still count. "ab<URL>cd<INFO>x</INFO></URL>ef<URL>g</URL>" gives "cd" at 2 and "g" at
// 2 + 2 + 2 = 6.
void UIWindow::CollectTagLinks(const std::string& text, const std::string& open, const std::string& close,
                               std::vector<LinkRecord>& records) {
    // Two empty tags would match at the same place again and again, and the loop would not end.
    if (open.empty() || close.empty()) return;
    size_t p = text.find(open);
    if (p == std::string::npos) return;
    int64_t offset = static_cast<int64_t>(StripInfoTag(text.substr(0, p)).size());
    while (p != std::string::npos) {
        const size_t rest = p + open.size();
        const size_t g = text.find(close, rest);
        if (g == std::string::npos) return;
        const std::string content = text.substr(rest, g - rest);
        LinkRecord record;
        record.position = static_cast<int32_t>(offset);
        const size_t i = content.find("<INFO>");
        if (i != std::string::npos) {
            record.visible = content.substr(0, i);
            // i counts from the start of content, so rest turns it back into an index in text; 6
            // is the length of "<INFO>".
            const size_t infoStart = rest + i + 6;
            const size_t infoEnd = text.find("</INFO>", infoStart);
            record.info = text.substr(infoStart, infoEnd == std::string::npos ? std::string::npos : infoEnd - infoStart);
        } else {
            record.visible = content;
        }
        // The size must be added before the push, which moves the string out of record.
        offset += static_cast<int64_t>(record.visible.size());
        records.push_back(std::move(record));
        const size_t after = g + close.size();
        p = text.find(open, after);
        if (p != std::string::npos) offset += static_cast<int64_t>(StripInfoTag(text.substr(after, p - after)).size());
    }
}

// Records are appended and earlier ones kept, so several collectors run on one vector give groups
// by tag, not one order by position.
void UIWindow::CollectNaviLinks(const std::string& text, std::vector<LinkRecord>& records) {
    CollectTagLinks(text, "<NAVI>", "</NAVI>", records);
}
void UIWindow::CollectTipboxLinks(const std::string& text, std::vector<LinkRecord>& records) {
    CollectTagLinks(text, "<TIPBOX>", "</TIPBOX>", records);
}
void UIWindow::CollectUrlLinks(const std::string& text, std::vector<LinkRecord>& records) {
    CollectTagLinks(text, "<URL>", "</URL>", records);
}
