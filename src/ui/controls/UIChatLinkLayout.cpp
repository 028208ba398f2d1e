// Chat lines with item and navigation links: each link shown as a
// "<caption>" kept whole on one row, with a button placed over it.
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIItemTagButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/ItemLink.h"

#include <algorithm>

namespace {

constexpr int kMakerPlaceholderMsg = 581;
constexpr int kMaxLayoutLines = 23;
constexpr int kNaviButtonId = 423;

std::string FormatNavi(const std::string& link) {
    if (const CTagMgr* tags = CTagMgr::GetInstance()) return tags->FormatNaviLink(link, false);
    return link;
}

std::string ConvertNavi(const std::string& text) {
    if (const CTagMgr* tags = CTagMgr::GetInstance()) return tags->ConvertNaviLink(text);
    return text;
}

void DropEmpty(std::vector<std::string>& lines) {
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); }),
                lines.end());
}

}  // namespace

// Word wrap gets the box width less 24, the other kinds the width less 16: in a box 300 wide, 276
// or 284.
std::vector<std::string> UIChatHisBox::WrapForLayout(int kind, const std::string& text) {
    std::vector<std::string> lines;
    if (kind == kLayoutWordWrap) {
        std::vector<bool> breaks;
        WordWrapText(text.c_str(), lines, breaks, width - 24);
    } else {
        DrawColorCodeText(text.c_str(), lines, width - 16);
    }
    return lines;
}

// ReplaceItemLinks and BuildItemLinkRow must both take their captions from here: the second
// matches byte lengths against rows wrapped from the first's text. The limit of half the width
// holds for the name; the brackets come on top.
std::string UIChatHisBox::MakeTagCaption(const std::string& name) {
    return "<" + EllipsizeTextWide(name.c_str(), width / 2) + ">";
}

// Goes through the rows top down and mends each one together with the next. Text handed to the
// next row may make that one too long, so a row is wrapped again when its turn comes, before its
// captions are looked at.
void UIChatHisBox::KeepCaptionsWhole(std::vector<std::string>& lines, int kind) {
    // The cap also ends the case of a caption wider than a row: it is split, joined on the next
    // row and split again there, adding a row each time, until 24 rows stand.
    for (size_t i = 0; i < lines.size() && lines.size() <= kMaxLayoutLines; ++i) {
        std::vector<std::string> pieces = WrapForLayout(kind, lines[i]);
        DropEmpty(pieces);
        if (pieces.size() > 1) {
            const bool wasLast = i + 1 == lines.size();
            lines[i] = pieces.front();
            // The first piece stays, the middle ones become new rows and the last goes in front of
            // the row that follows. If row 2 splits into A, B, C, D and E came after it, the rows
            // from 2 on are A, B, C and D+E.
            std::vector<std::string> middle(pieces.begin() + 1, pieces.end() - 1);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, middle.begin(), middle.end());
            const size_t following = i + 1 + middle.size();
            if (wasLast) lines.push_back(pieces.back());
            else lines[following] = pieces.back() + lines[following];
        }
        const std::string& line = lines[i];
        const size_t lastClose = line.rfind('>');
        const std::string tail = lastClose == std::string::npos ? line : line.substr(lastClose + 1);
        // An opening bracket behind the last closing one, with a closing bracket in the next row,
        // marks a caption cut in two. "buy <Swo" and "rd> now" become "buy " and "<Sword> now";
        // the piece is copied down before the erase, as line refers to the same string.
        if (tail.find('<') != std::string::npos && i + 1 < lines.size() &&
            lines[i + 1].find('>') != std::string::npos) {
            const size_t cut = line.rfind('<');
            lines[i + 1] = line.substr(cut) + lines[i + 1];
            lines[i].erase(cut);
        }
    }
}

// Finds the closing tag first, then looks back for the nearest opening one, so a stray opening tag
// earlier on is not taken for the link's start. search moves behind the closing tag whether or not
// the link decodes, which lets callers loop until false.
bool UIChatHisBox::FindItemLink(const std::string& text, size_t& search, FoundLink& link, ItemInfo& item) {
    const size_t from = search;
    const size_t close = text.find(kItemLinkClose, from);
    if (close == std::string::npos) return false;
    size_t open = text.substr(0, close).rfind(kItemLinkOpen);
    if (open != std::string::npos && open < from) open = std::string::npos;
    link.end = close + kItemLinkClose.size();
    search = link.end;
    const bool hasOpen = open != std::string::npos;
    link.start = hasOpen ? open : close;
    const std::string_view payload =
        hasOpen ? std::string_view(text).substr(open + kItemLinkOpen.size(), close - open - kItemLinkOpen.size())
                : std::string_view();
    link.decoded = hasOpen && ItemFromLinkPayload(payload, item);
    // A link that does not decode reports its end, so a caller copying the text up to position
    // shows the raw link as plain text.
    link.position = link.decoded ? link.start : link.end;
    return true;
}

// copied moves only past decoded links; one that does not decode is carried over as written with
// the next piece of text.
std::string UIChatHisBox::ReplaceItemLinks(const std::string& text) {
    if (text.find(kItemLinkOpen) == std::string::npos) return text;
    std::string out;
    size_t search = 0, copied = 0;
    FoundLink link;
    ItemInfo item;
    while (FindItemLink(text, search, link, item)) {
        if (!link.decoded) continue;
        out.append(text, copied, link.start - copied);
        std::string name;
        item.GetDisplayName(name);
        out += MakeTagCaption(name);
        copied = link.end;
    }
    out.append(text, copied, std::string::npos);
    return out;
}

// Rebuilds one wrapped row from the raw text: line sets the row's length in bytes, and remaining
// loses what the row used up, so rows must be built in order with the same remaining. Take "Buy ",
// a link captioned "<Sword>" and " now": a first row of 11 bytes uses 4 for the text and 7 for the
// caption, and leaves " now".
std::string UIChatHisBox::BuildItemLinkRow(const std::string& line, std::string& remaining) {
    if (remaining.find(kItemLinkOpen) == std::string::npos) return line;
    // Only rows that got a button keep an entry: the entries are walked on
    // every draw and dropped only with a button.
    std::vector<UIItemTagButton*> made;
    std::string out;
    size_t used = 0, search = 0;
    FoundLink link;
    ItemInfo item;
    while (out.size() < line.size()) {
        item.Clear();
        if (!FindItemLink(remaining, search, link, item)) break;
        if (link.position < used) continue;
        const std::string before = remaining.substr(used, link.position - used);
        if (out.size() + before.size() > line.size()) {
            const size_t take = line.size() - out.size();
            out.append(before, 0, take);
            used += take;
            break;
        }
        out += before;
        if (!link.decoded) {
            used = link.position;
            continue;
        }
        std::string name;
        item.GetDisplayName(name);
        const std::string caption = MakeTagCaption(name);
        if (out.size() + caption.size() > line.size()) {
            used = link.start;
            break;
        }
        auto* button = new UIItemTagButton;
        button->item = item;
        button->SetCaption(caption, kCaptionColour, 0, 12, false, false);
        button->SetToolTip(name.c_str());
        button->hoverColour = kCaptionColour;
        button->windowId = UIItemTagButton::kWindowId;
        button->FitCaption(GetTextWidth(caption.c_str(), 0, 0, 12, false, false) + 1, button->height);
        // The caption is searched, not the full name, so a placeholder lost in shortening asks for
        // no name. Cards 3 and 2 form the id: 2 and 5 give 2 * 65536 + 5 = 131077.
        if (caption.find(MsgStr(kMakerPlaceholderMsg)) != std::string::npos) {
            // The card words come from another player's link: summed unsigned.
            const uint32_t maker = (static_cast<uint32_t>(item.cards[3]) << 16) + static_cast<uint32_t>(item.cards[2]);
            button->makerId = static_cast<int32_t>(maker);
            GetGameState().AddPendingNameId(maker);
        }
        AddChild(button);
        // AddItemLinkLine adds the row after this call, so the count is still the row's own index:
        // with 5 rows present the button gets 5.
        button->lineNumber = GetRowCount();
        button->lineX = GetTextWidth(out.c_str(), static_cast<int>(out.size()), 0, 12, false, false) - sideOffset;
        if (out.empty()) button->lineX = -sideOffset;
        made.push_back(button);
        out += caption;
        used = link.end;
    }
    if (out.size() < line.size()) {
        const size_t missing = line.size() - out.size();
        if (remaining.size() >= used + missing) {
            out.append(remaining, used, missing);
            used += missing;
        }
    }
    remaining.erase(0, std::min(used, remaining.size()));
    if (!made.empty()) itemButtonLines.push_back(std::move(made));
    return out;
}

// The first row's colour and name are not pushed here, so the caller has to supply them. Each
// further row gets the same colour and an empty name, which keeps both lists in step with the
// rows.
void UIChatHisBox::AddItemLinkLine(const std::string& text, uint32_t colour, int kind) {
    if (text.find(kItemLinkOpen) == std::string::npos || text.find(kItemLinkClose) == std::string::npos) {
        AddString(text.c_str());
        return;
    }
    std::vector<std::string> lines = WrapForLayout(kind, ReplaceItemLinks(text));
    KeepCaptionsWhole(lines, kind);
    std::string remaining = text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string row = BuildItemLinkRow(lines[i], remaining);
        if (i > 0) {
            rowColours.push_back(colour);
            rowNames.emplace_back();
        }
        AddString(row.c_str());
    }
}

// A row without angle brackets holds no caption: it only takes its own text, and whatever stands
// before it, off remaining.
std::string UIChatHisBox::BuildNaviLinkRow(const std::string& line, std::string& remaining) {
    constexpr std::string_view open = "<NAVIL>", close = "</NAVIL>";
    if (line.find('<') == std::string::npos && line.find('>') == std::string::npos) {
        const size_t at = remaining.find(line);
        if (at != std::string::npos) remaining.erase(0, at + line.size());
        return line;
    }
    std::vector<UINaviLinkButton*> made;
    std::string row = line;
    for (size_t at = remaining.find(open); at != std::string::npos; at = remaining.find(open)) {
        row = remaining.substr(0, at);
        remaining.erase(0, at);
        const size_t end = remaining.find(close);
        if (end == std::string::npos) {
            // An unclosed link is shown as it came instead of cutting the row short.
            row = line;
            break;
        }
        // The text ahead of the link was erased, so the link starts at 0 and the cut includes both
        // tags. The button keeps this raw form, not the caption.
        const std::string link = remaining.substr(0, end + close.size());
        const std::string visible = FormatNavi(link);
        const std::string caption = "<" + EllipsizeTextWide(visible.c_str(), width / 2) + ">";
        const size_t shownAt = line.find(caption);
        const std::string after = shownAt == std::string::npos ? std::string() : line.substr(shownAt + caption.size());
        auto* button = new UINaviLinkButton;
        button->linkText = link;
        button->SetCaption(caption, kCaptionColour, 0, 12, false, false);
        // Only a shortened caption needs the tip: 20 bytes of visible text against a caption of
        // 14, so 12 without its brackets, gets one.
        if (visible.size() > caption.size() - 2) button->SetToolTip(visible.c_str());
        button->hoverColour = kCaptionColour;
        button->windowId = kNaviButtonId;
        button->FitCaption(GetTextWidth(caption.c_str(), 0, 0, 12, false, false) + 1, button->height);
        AddChild(button);
        button->lineNumber = GetRowCount();
        button->lineX = (row.empty() ? 0 : GetTextWidth(row.c_str(), 0, 0, 12, false, false)) - sideOffset;
        made.push_back(button);
        row += caption + after;
        remaining.erase(0, std::min(remaining.size(), caption.size() + after.size()));
    }
    if (!made.empty()) naviButtonLines.push_back(std::move(made));
    return row;
}

void UIChatHisBox::AddNaviLinkLine(const std::string& text, uint32_t colour, int kind) {
    // Without the tag manager no caption can be made: the line stays whole.
    if (!CTagMgr::GetInstance() ||
        (text.find("<NAVIL>") == std::string::npos && text.find("</NAVIL>") == std::string::npos)) {
        AddString(text.c_str());
        return;
    }
    std::vector<std::string> lines = WrapForLayout(kind, ConvertNavi(text));
    KeepCaptionsWhole(lines, kind);
    std::string remaining = text;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string row = BuildNaviLinkRow(lines[i], remaining);
        if (i > 0) {
            rowColours.push_back(colour);
            rowNames.emplace_back();
        }
        AddString(row.c_str());
    }
}
