/*
 * Turns text with navigation and item markup into list rows with clickable buttons over the marked
 * parts. On AddText's tagged path, ConvertTags swaps the markup for short visible forms and
 * records their byte ranges, AddTaggedText cuts the result into rows, and CreateTagButton finds
 * the row and pixel column of a range. Scroll messages go to the base list first, then
 * PlaceButtons moves the buttons to match firstRow. A click comes back as kMsgTag with the tag
 * kind. Byte offsets tie these steps together, so the rows must keep the converted text's bytes
 * unchanged.
 */
#include "ui/controls/UITagListBox.h"

#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "script/ItemTables.h"
#include "ui/controls/CCreateLineInfo.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UILinkRunner.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/text/ItemLink.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

struct Prototype {
    int kind;
    const char* open;
    const char* close;
};
// The closing bracket is part of the search text, so the ITEM marker does not match inside an
// ITEML one and the two kinds stay apart.
constexpr Prototype kPrototypes[] = {
    {tagged::kNavi, "<NAVI>", "</NAVI>"}, {tagged::kItem, "<ITEM>", "</ITEM>"}, {tagged::kItemLink, "<ITEML>", "</ITEML>"}};

struct Found {
    int index;
    size_t position;
    std::string text;
};


// Splits one whole tag into its visible form and its data. A NAVI tag holding Inn and then an INFO
// part a,1,2 gives display "Inn" and info "a,1,2". Missing or misordered markers leave both empty,
// so the tag vanishes from the text and gets no button.
void Convert(const Prototype& kind, const std::string& t, std::string& display, std::string& info) {
    display.clear();
    info.clear();
    const size_t o = t.find(kind.open);
    const size_t c = t.find(kind.close);
    if (o == std::string::npos || c == std::string::npos) return;
    const size_t from = o + std::char_traits<char>::length(kind.open);
    if (kind.kind == tagged::kItemLink) {
        if (c < from) return;
        info = t.substr(from, c - from);
        ItemLinkTable table;
        DecodeItemLink(info, table);
        const ITEM_DESC* entry = GetItemTableEntry(table.entries[2]);
        const char* name = entry && entry->identifiedName ? entry->identifiedName : " ";
        // The first and last characters of the tag are its angle brackets, so the item name is
        // shown between them, or a blank if the item has no name.
        display = t.substr(0, 1) + name + t.substr(t.size() - 1);
        return;
    }
    const size_t i = t.find("<INFO>");
    const size_t e = t.find("</INFO>");
    // Six is the length of the INFO opening marker; with e below i + 6 the unsigned length passed
    // to substr would wrap round to a huge value.
    if (i == std::string::npos || e == std::string::npos || i < from || e < i + 6) return;
    display = t.substr(from, i - from);
    info = t.substr(i + 6, e - i - 6);
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

UITagListBox::UITagListBox() {
    rowHeight = 18;
    const uint32_t chip = GetColorChipGdi(18, 2, 0);
    backRed = static_cast<int>(chip & 0xFF);
    backGreen = static_cast<int>(chip >> 8 & 0xFF);
    backBlue = static_cast<int>(chip >> 16 & 0xFF);
}

// Collects the tags kind by kind, then sorts them by position so that the text can be rebuilt in
// one pass. The ranges in infos count bytes of the returned string, not of the input: with "Go "
// before a tag shown as "Inn", start is 3 and end is 6.
std::string UITagListBox::ConvertTags(const std::string& text, std::vector<STagInfoV2>& infos) {
    std::vector<Found> found;
    for (int k = 0; k < static_cast<int>(std::size(kPrototypes)); ++k) {
        const Prototype& kind = kPrototypes[k];
        const size_t openLength = std::char_traits<char>::length(kind.open);
        const size_t closeLength = std::char_traits<char>::length(kind.close);
        size_t offset = 0;
        while (offset < text.size()) {
            const std::string work = text.substr(offset);
            const size_t o = work.find(kind.open);
            if (o == std::string::npos) break;
            const size_t c = work.find(kind.close);
            if (c == std::string::npos) {
                offset += openLength;
                continue;
            }
            const size_t end = c + closeLength;
            // A closing marker standing before the opening one gives end <= o; nothing is recorded
            // and the search goes on behind it.
            if (end > o) found.push_back({k, offset + o, work.substr(o, end - o)});
            offset += end;
        }
    }
    infos.clear();
    if (found.empty()) return text;
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.position < b.position; });
    std::string display;
    size_t previous = 0;
    for (const Found& f : found) {
        if (f.position < previous) continue;  // inside a tag already converted
        display += text.substr(previous, f.position - previous);
        STagInfoV2 info;
        info.kind = kPrototypes[f.index].kind;
        info.start = static_cast<int32_t>(display.size());
        Convert(kPrototypes[f.index], f.text, info.display, info.info);
        display += info.display;
        info.end = static_cast<int32_t>(display.size());
        infos.push_back(std::move(info));
        previous = f.position + f.text.size();
    }
    display += text.substr(std::min(previous, text.size()));
    return display;
}

// Cuts display into rows of about lineWidth bytes, ending a row early at a newline or before a
// visible form that would be split. With width 10 and a form at bytes 8 to 14, the first row stops
// at 8 and the form opens the next. A newline stays at the end of its row, so the row lengths add
// up to the offsets in infos.
void UITagListBox::AddTaggedText(const std::string& display, const std::vector<STagInfoV2>& infos, int lineWidth) {
    const int before = GetRowCount();
    const int size = static_cast<int>(display.size());
    int rowStart = 0;
    while (rowStart < size) {
        int limit = rowStart + lineWidth;
        int g = rowStart;
        while (g < size && g < limit) {
            const char ch = display[static_cast<size_t>(g)];
            if (ch == '\n') {
                ++g;
                break;
            }
            // A colour code is a caret and six hex digits; its 7 bytes take no room on screen, so
            // limit moves on together with g.
            if (ch == '^' && g + 7 <= size && std::all_of(display.begin() + g + 1, display.begin() + g + 7, IsHex)) {
                g += 7;
                limit += 7;
                continue;
            }
            g += tal::CharLength(display.c_str() + g, size - g);
        }
        g = std::min(g, size);
        for (const STagInfoV2& info : infos)
            if (info.start < g && g < info.end) {
                // A visible form that starts the row stays cut at the width:
                // moving it on would give empty rows without end.
                if (info.start > rowStart) g = info.start;
                break;
            }
        // A width of zero or less would leave g at rowStart and the loop would never end, so at
        // least one character is taken.
        if (g <= rowStart) g = rowStart + tal::CharLength(display.c_str() + rowStart, size - rowStart);
        AddString(display.substr(static_cast<size_t>(rowStart), static_cast<size_t>(g - rowStart)).c_str());
        rowStart = g;
    }
    // The rows must exist first, since a button looks up its place in them; before keeps the rows
    // of earlier texts out of the count.
    for (const STagInfoV2& info : infos) CreateTagButton(info, before);
    // Message 7 with step 0 ends in PlaceButtons, which brings the new buttons in from their
    // parked height.
    SendMsg(this, 7, 0);
}

void UITagListBox::CreateTagButton(const STagInfoV2& info, int firstRow) {
    if (info.display.empty()) return;
    auto* button = new UITagButton;
    button->SetCaption(info.display, 0xF4934A, 0, 12, false, true);
    // SetCaption estimates the width from the byte count and sets hoverColour to the normal
    // colour, so the measured width and the hover colour have to follow it.
    button->Resize(GetTextWidth(info.display.c_str(), 0, 0, 12, false, false) + 1, button->height);
    button->hoverColour = 0xFF7864;
    button->windowId = info.kind;
    if (!info.info.empty()) {
        if (info.kind == tagged::kItemLink) {
            ItemLinkTable table;
            DecodeItemLink(info.info, table);
            ItemInfo item;
            if (MakeItemFromLink(table, item)) button->item = item;
        } else {
            button->fields = SplitLinkFields(info.info);
            if (info.kind == tagged::kItem) {
                button->item.type = button->fields.size() > 1 ? std::atoi(button->fields[1].c_str()) : 0;
                button->item.identified = 1;
                button->item.refine = 0;
                button->item.itemId = button->fields[0];
            }
        }
    }
    int row = 0, px = 0, sum = 0;
    for (int r = firstRow; r < GetRowCount(); ++r) {
        const std::string& text = rows[static_cast<size_t>(r)];
        sum += static_cast<int>(text.size());
        // Finds the row holding byte info.start. With rows of 10 and 8 bytes and start 12, sum
        // reaches 18 on the second row and offset is 12 - 10 = 2. The strict comparison puts a
        // start of 10 at the head of the second row.
        if (sum > info.start) {
            row = r;
            const int offset = info.start - (sum - static_cast<int>(text.size()));
            // Colour codes count as bytes but not as pixels, so they are stripped before the text
            // ahead of the form is measured.
            const std::string head = StripColorCodes(text.substr(0, static_cast<size_t>(offset)));
            px = (head.empty() ? 0 : GetTextWidth(head.c_str(), 0, 0, 12, false, false)) + 2;
            break;
        }
    }
    button->value = row;
    button->Move(px, -100);
    AddChild(button);
    tagButtons.push_back(button);
}

// Lines the buttons up with the rows in view: with firstRow 5 and rows 18 high, a button on row 7
// lands at 2 * 18 + 3 = 39. Buttons outside the page are disabled and keep their last position.
void UITagListBox::PlaceButtons() {
    const int page = Page() - extraRows;
    for (UITagButton* button : tagButtons) {
        const int row = button->value;
        if (row >= firstRow && row < firstRow + page) {
            button->SetEnabled(true);
            button->Move(button->x, (row - firstRow) * rowHeight + 3);
        } else {
            button->SetEnabled(false);
        }
    }
}

// Breaks text in one of three ways: outline lines for kOutlineWidth, wrapping to the pixel width
// for byPixels, or rows by byte count. Tags are converted on the last way alone. outlineMode
// belongs to the whole list, so the latest call also decides how older rows are drawn.
void UITagListBox::AddText(const char* text, int lineWidth, int barRoom, int byPixels) {
    if (!text) return;
    if (lineWidth == kOutlineWidth) {
        std::vector<std::string> lines;
        tal::SplitTextToLines(text, lines, 38);
        for (const std::string& line : lines) AddString(line.c_str());
        outlineMode = 1;
    } else if (byPixels) {
        std::vector<std::string> lines;
        const int room = barRoom && verticalBar ? verticalBar->width + 2 : 0;
        WrapColorTextToLines(text, lines, width - 4 - room, 0, 12, 0);
        for (const std::string& line : lines) AddString(line.c_str());
        outlineMode = 0;
    } else {
        std::vector<STagInfoV2> infos;
        const std::string display = ConvertTags(text, infos);
        AddTaggedText(display, infos, lineWidth == 0 ? 35 : lineWidth);
        outlineMode = 0;
    }
    Invalidate();
}

void UITagListBox::ClearStrings() {
    UIListBox::ClearStrings();
    for (UITagButton* button : tagButtons) RemoveChild(button, 1);
    tagButtons.clear();
    Invalidate();
}

int UITagListBox::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgAddText:
            AddText(reinterpret_cast<const char*>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
            return 0;
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            UIListBox::SendMsg(sender, msg, a, b, c, d);
            // Must come after the base list has handled the message, because it reads the firstRow
            // left by the scroll.
            PlaceButtons();
            return 0;
        case kMsgPrevRow:
        case kMsgNextRow:
            if (verticalActive) SendMsg(verticalBar, 7, msg == kMsgPrevRow ? -1 : 1);
            return 0;
        case kMsgTag: {
            auto* button = dynamic_cast<UITagButton*>(sender);
            if (!button) return 0;
            if (a == tagged::kNavi) {
                RunLink(tagged::kNavi, button->fields);
            } else if (a == tagged::kItem || a == tagged::kItemLink) {
                ShowItemWindow(button->item);
            }
            return 0;
        }
        default: return UIListBox::SendMsg(sender, msg, a, b, c, d);
    }
}

void UITagListBox::OnDraw() {
    ClearBackground(GdiColour(backRed, backGreen, backBlue));
    const int count = GetRowCount();
    // A colour code may stand in a row scrolled out of view above, so the starting colour is
    // worked out from the rows before firstRow.
    uint32_t colour = ColourBeforeRow(rows, firstRow);
    // Keeps the division below from dividing by zero when rowHeight equals extraRows.
    const int divisor = rowHeight == extraRows ? 1 : rowHeight - extraRows;
    const int last = std::min(firstRow + height / divisor, count);
    for (int r = std::max(firstRow, 0), i = 0; r < last; ++r, ++i) {
        const std::string& row = rows[static_cast<size_t>(r)];
        if (outlineMode)
            DrawTextOutlined(3, i * rowHeight + 4, row.c_str(), 0, 0xFFFFFF, 0, 0, 12, false, false);
        else
            DrawColorCodeTextShadow(3, i * rowHeight + 4, row.c_str(), 0, colour, 0, 12, false);
    }
}

// With Shift held, a release offers the item to the focused window and sends no click. Otherwise
// it counts as a click only if this button holds the capture and the pointer is still inside.
void UITagButton::OnLBtnUp(int px, int py) {
    if (disabled) return;
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    if (tal::platform::IsKeyHeld(tal::platform::VK_SHIFT)) {
        // The receiver gets a pointer to the item inside this button, so it must copy whatever it
        // wants to keep longer than the button lives.
        if (UIWindow* focus = mgr.GetFocus(); focus && item.identified)
            focus->SendMsg(nullptr, kMsgTakeItem, reinterpret_cast<intptr_t>(&item));
        mgr.ReleaseCapture();
        return;
    }
    if (mgr.GetCapture() != this) return;
    const bool inside = Inside(px, py);
    state = inside ? 1 : 0;
    if (inside && parent) parent->SendMsg(this, UITextButton::kMsgLinkClick, windowId, value);
    Invalidate();
    mgr.ReleaseCapture();
}
