/*
 * Wraps added text into list box rows and lays a button over each link caption. AddText strips the
 * link markup and adds the rows first, then MakeLinks goes over the marked-up text once per link
 * kind and turns byte positions into a row and an x among the rows just added. Buttons wait above
 * the visible area until a scroll message runs PlaceLinks, which moves those in view to their
 * rows. Each link keeps a row index, so rows and links have to be cleared together.
 */
#include "ui/controls/UITextViewer.h"

#include "ui/controls/CCreateLineInfo.h"
#include "ui/controls/ChatTextConversion.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/TextStep.h"

#include <algorithm>

namespace {

constexpr int kDefaultWidth = 35;
constexpr int kOutlineLineBytes = 38;
constexpr int kRowHeight = 18;

// Without a tag manager the text passes through unchanged.
std::string WithNaviLinks(const std::string& text) {
    CTagMgr* tags = CTagMgr::GetInstance();
    return tags ? tags->ConvertNaviLink(text) : text;
}

// Turns the two characters of a written \n or \r into the one control character. A backslash
// before any other character, or at the very end, is kept as it is.
std::string Unescaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
            out += text[i + 1] == 'n' ? '\n' : '\r';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The working copy of one kind: every other kind's markup reduced to its text.
std::string Prepare(int kind, const std::string& text) {
    using W = UIWindow;
    using tal::ui::ConvertChatText;
    // Colour codes go first because link positions are later matched against rows with their
    // colour codes stripped; a code left in would shift each later link by its length.
    std::string t = W::StripColorCodes(text);
    switch (kind) {
        case tagged::kItem:
            return W::StripTipboxTag(WithNaviLinks(ConvertChatText(W::StripNaviTag(W::StripUrlTag(t)))));
        case tagged::kUrl:
            return W::StripQuestTag(
                WithNaviLinks(W::StripTipboxTag(ConvertChatText(W::StripItemTag(W::StripNaviTag(t))))));
        case tagged::kNavi:
            return W::StripQuestTag(
                WithNaviLinks(W::StripTipboxTag(ConvertChatText(W::StripItemTag(W::StripUrlTag(t))))));
        case tagged::kTipBox:
            return WithNaviLinks(
                ConvertChatText(W::StripQuestTag(W::StripItemTag(W::StripNaviTag(W::StripUrlTag(t))))));
        case tagged::kQuest:
            return W::StripTipboxTag(WithNaviLinks(ConvertChatText(W::StripNaviTag(W::StripUrlTag(t)))));
        default: return t;
    }
}


}  // namespace

UITextViewer::UITextViewer() {
    rowHeight = kRowHeight;
    // The top byte is filled here, and OnDraw masks it off again where the background serves as
    // outline colour.
    background = GetColorChipGdi(18, 2, 0) | 0xFF000000;
    Invalidate();
}

void UITextViewer::ClearStrings() {
    UIListBox::ClearStrings();
    // The buttons go with the rows, as their row indexes would otherwise point at rows of the next
    // text.
    for (const Link& link : links) RemoveChild(link.button, 1);
    links.clear();
    Invalidate();
}

// lineWidth counts only when not wrapping by pixels. By pixels, the room is the viewer's width
// less the margins and, when asked for, the scroll bar: width 280 with a bar of 11 leaves 280 - 13
// - 4 = 263.
void UITextViewer::SplitIntoRows(const std::string& text, int lineWidth, int barRoom, int byPixels) {
    std::vector<std::string> lines;
    if (byPixels) {
        const int barWidth = barRoom && verticalBar ? verticalBar->width + 2 : 0;
        WrapColorTextToLines(text.c_str(), lines, width - barWidth - 4, 0, 12, 0);
    } else {
        tal::SplitTextToLinesEx(text.c_str(), lines, lineWidth, barRoom != 0);
    }
    for (const std::string& line : lines) AddString(line.c_str());
}

// Appends text to the rows already there; null is ignored. A lineWidth of kOutlineWidth is a mode
// switch rather than a width: such text is split at a fixed length and gets no links. outlineMode
// belongs to the whole viewer, so the last text added decides how all rows are drawn.
void UITextViewer::AddText(const char* text, int lineWidth, int barRoom, int byPixels) {
    if (!text) return;
    if (lineWidth == kOutlineWidth) {
        std::vector<std::string> lines;
        tal::SplitTextToLines(text, lines, kOutlineLineBytes);
        for (const std::string& line : lines) AddString(line.c_str());
        outlineMode = 1;
        Invalidate();
        return;
    }
    const int w = lineWidth == 0 ? kDefaultWidth : lineWidth;
    outlineMode = 0;
    const std::string given(text);
    static const char* const kTags[] = {"<URL>", "<NAVI>", "<ITEM>", "<ITEML>", "<TIPBOX>", "<QUEST>"};
    // Text with none of the opening tags is wrapped as given: no markup is stripped, no escapes
    // are resolved here and no link pass runs.
    if (std::none_of(std::begin(kTags), std::end(kTags),
                     [&](const char* tag) { return given.find(tag) != std::string::npos; })) {
        SplitIntoRows(given, w, barRoom, byPixels);
        Invalidate();
        return;
    }
    // The escapes are resolved in a copy: the caller's text may be read-only.
    const std::string unescaped = Unescaped(given);
    const std::string shown = StripQuestTag(WithNaviLinks(tal::ui::ConvertChatText(
        StripInfoTag(StripItemTag(StripTipboxTag(StripNaviTag(StripUrlTag(unescaped))))))));
    // The difference in row count tells MakeLinks where to look: with 10 rows before and 13 after,
    // n is 3 and the search starts at row 10.
    const int before = GetRowCount();
    SplitIntoRows(shown, w, barRoom, byPixels);
    const int n = GetRowCount() - before;
    for (int kind : {tagged::kItem, tagged::kUrl, tagged::kNavi, tagged::kTipBox, tagged::kQuest})
        MakeLinks(kind, unescaped, n);
    Invalidate();
}

// Counts room in bytes but steps by whole characters. "Red Potion of Healing" with a first room of
// 12 stops inside "of" and goes back to the last space, giving "Red Potion " and "of Healing". A
// word longer than the room is cut where the room ends.
std::vector<std::string> UITextViewer::SplitTipboxCaption(const std::string& caption, int firstRoom) {
    std::vector<std::string> pieces;
    const int length = static_cast<int>(caption.size());
    int room = firstRoom;
    for (int i = 0; i < length;) {
        int at = i, lastSpaceEnd = -1, lineFeed = -1;
        while (at < length) {
            if (caption[static_cast<size_t>(at)] == '\n') {
                lineFeed = at;
                break;
            }
            const int step = std::max(1, tal::CharLength(caption.data() + at, length - at));
            if (at + step - i > room) break;
            at += step;
            if (caption[static_cast<size_t>(at - 1)] == ' ') lastSpaceEnd = at;
        }
        int end = at, next = at;
        // A line feed ends the piece and is itself left out of it.
        if (lineFeed >= 0) {
            next = lineFeed + 1;
        } else if (at < length && lastSpaceEnd > i) {
            end = next = lastSpaceEnd;
        } else if (at == i) {
            // Not even one character fits the room left on the first row: it starts on the next.
            if (room < kTipboxWrap) {
                // The empty piece stands for the unused rest of the first row, so the caller still
                // moves on by one row.
                pieces.emplace_back();
                room = kTipboxWrap;
                continue;
            }
            // With a full row of room, one character is taken anyway, or the loop would not
            // advance.
            end = next = i + std::max(1, tal::CharLength(caption.data() + i, length - i));
        }
        pieces.push_back(caption.substr(static_cast<size_t>(i), static_cast<size_t>(end - i)));
        while (lineFeed < 0 && next < length && caption[static_cast<size_t>(next)] == ' ') ++next;
        // Blanks after a wrapped piece have been skipped, but those after a line feed are kept.
        i = next;
        room = kTipboxWrap;
    }
    return pieces;
}

// Builds the buttons of one kind for the text that fills the last n rows. The rows must already be
// there, as positions are looked up in them.
void UITextViewer::MakeLinks(int kind, const std::string& text, int n) {
    const std::string copy = Prepare(kind, text);
    const auto [open, close] = tagged::TagPairOfKind(kind);
    std::vector<LinkRecord> records;
    CollectTagLinks(copy, open, close, records);
    const bool web = kind == tagged::kUrl;
    const auto addButton = [&](const std::string& caption, const std::vector<std::string>& params, int row, int bx) {
        auto* button = new UITextButton;
        button->SetCaption(caption, web ? 0xE6A300 : 0xF4934A, 0, 12, false, true);
        button->Resize(GetTextWidth(caption.c_str(), 0, 0, 12, false, false) + 1, button->height);
        button->hoverColour = web ? 0xEFB700 : 0xFF7864;
        button->windowId = kind;
        button->params.insert(button->params.end(), params.begin(), params.end());
        Link link;
        link.button = button;
        link.row = row;
        link.x = bx;
        // The button stays above the viewer until PlaceLinks gives it its row.
        button->Move(link.x, -100);
        AddChild(button);
        links.push_back(link);
    };
    for (const LinkRecord& record : records) {
        const std::vector<std::string> params = SplitLinkFields(record.info);
        int row = 0, bx = 0;
        if (web) {
            // A web link goes on the last row, and its x is measured from the start of the whole
            // text, not of a row.
            row = std::max(GetRowCount() - 1, 0);
            const std::string plain = StripUrlTag(StripInfoTag(copy));
            const int bytes = std::clamp(record.position, 0, static_cast<int>(plain.size()));
            // This code passes a length of 0 to measure a whole string, so zero bytes must not
            // reach the call.
            const int before = bytes > 0 ? GetTextWidth(plain.c_str(), bytes, 0, 12, false, false) : 0;
            bx = before - sideOffset + 2;
        } else {
            LocateTextPosition(record.position, n, row, bx);
        }
        if (kind != tagged::kTipBox || !splitTipboxCaptions) {
            addButton(record.visible, params, row, bx);
            continue;
        }
        // The caption follows the rows: its first piece where the link starts,
        // each further piece at the start of the next row.
        const std::vector<std::string> pieces =
            SplitTipboxCaption(record.visible, kTipboxWrap - ColumnOf(record.position, n));
        const int linkRow = row, lastRow = std::max(GetRowCount() - 1, 0);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                // With two pieces on a link in the last row, the second stays on that row, as no
                // row lies below.
                row = std::min(linkRow + static_cast<int>(i), lastRow);
                bx = 2;
            }
            // An empty piece gets no button but still counts in i, so the next piece lands one row
            // lower.
            if (!pieces[i].empty()) addButton(pieces[i], params, row, bx);
        }
    }
    // Scrolling by zero rows changes nothing in the list but runs PlaceLinks, which puts the new
    // buttons in place.
    if (!records.empty()) SendMsg(this, 7, 0);
}

// Walks the rows as if laid end to end, without colour codes. With rows of 20 and 15 bytes,
// position 25 passes the first and gives column 5 in the second; a position past the last row
// gives 0.
int UITextViewer::ColumnOf(int position, int n) {
    const int count = GetRowCount();
    int sum = 0;
    for (int r = std::max(count - n, 0); r < count; ++r) {
        const int length = static_cast<int>(StripColorCodes(rows[static_cast<size_t>(r)]).size());
        if (position < sum + length) return position - sum;
        sum += length;
    }
    return 0;
}

// Same walk as ColumnOf, but it returns the row and the pixel x, with the 2 pixel text margin
// added. A position past the last row leaves both at 0.
void UITextViewer::LocateTextPosition(int position, int n, int& row, int& px) {
    row = 0;
    px = 0;
    const int count = GetRowCount();
    int sum = 0;
    for (int r = std::max(count - n, 0); r < count; ++r) {
        const std::string plain = StripColorCodes(rows[static_cast<size_t>(r)]);
        const int length = static_cast<int>(plain.size());
        if (position < sum + length) {
            row = r;
            const int bytes = position - sum;
            px = (bytes > 0 ? GetTextWidth(plain.c_str(), bytes, 0, 12, false, false) : 0) + 2;
            return;
        }
        sum += length;
    }
}

// Places the links for the current scroll position. Links outside the page are only disabled;
// those inside are enabled, shifted by the change in side offset and moved to their row. An offset
// going from 0 to 10 moves a link 10 pixels left.
void UITextViewer::PlaceLinks(int oldSideOffset) {
    const int page = Page();
    for (Link& link : links) {
        if (link.row < firstRow || link.row >= firstRow + page - extraRows) {
            link.button->SetEnabled(false);
            continue;
        }
        link.button->SetEnabled(true);
        link.x += oldSideOffset - sideOffset;
        link.button->Move(link.x, (link.row - firstRow) * rowHeight + 3);
    }
}

int UITextViewer::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12: {
            // The side offset is read before the base handles the message, since PlaceLinks needs
            // the difference.
            const int oldSide = sideOffset;
            const int moved = UIListBox::SendMsg(sender, msg, a, b, c, d);
            PlaceLinks(oldSide);
            return moved;
        }
        case kMsgPrevRow:
        case kMsgNextRow:
            if (verticalActive) SendMsg(verticalBar, 7, msg == kMsgPrevRow ? -1 : 1);
            return 0;
        case kMsgAddText:
            AddText(reinterpret_cast<const char*>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
            return 0;
        case kMsgLink:
            // Only a text button carries link parameters; from other senders the message is
            // ignored.
            if (auto* button = dynamic_cast<UITextButton*>(sender)) RunLink(static_cast<int>(a), button->params);
            return 0;
        default: return UIListBox::SendMsg(sender, msg, a, b, c, d);
    }
}

void UITextViewer::OnDraw() {
    ClearBackground(background);
    // Equal heights would make the divisor 0, so 1 stands in.
    const int divisor = rowHeight == extraRows ? 1 : rowHeight - extraRows;
    const int count = GetRowCount();
    // With height 90, a divisor of 18 and first row 3, five rows fit and the last is 7, or the
    // final row if there are fewer.
    const int last = std::min(firstRow + height / divisor - 1, count - 1);
    // A colour set in a row scrolled out above still holds for the first row in view.
    uint32_t colour = ColourBeforeRow(rows, firstRow);
    for (int r = std::max(firstRow, 0), k = 0; r <= last; ++r, ++k) {
        const std::string& row = rows[static_cast<size_t>(r)];
        const int ty = k * rowHeight + 4;
        if (outlineMode)
            DrawTextOutlined(3, ty, row.c_str(), 0, 0x000000, 0xFFFFFF, 0, 12, false, false);
        else if (outlinedColourText)
            DrawColorCodeTextOutlined(3, ty, row.c_str(), 0, colour, background & 0xFFFFFF, 0, 12, bold != 0);
        else
            DrawColorCodeTextShadow(3, ty, row.c_str(), 0, colour, 0, 12, false);
    }
}
