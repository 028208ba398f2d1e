/*
 * Draws and edits wrapped text, with scrolling, caret movement between lines and clickable item
 * captions. DrawText is the centre: while focused it takes text and caret from the input buffer,
 * wraps the text into lines and hardBreaks, and works out the caret's line, column and
 * neighbouring lines. The key handlers use those cached values to move the caret in the input
 * buffer, so they depend on the last draw matching the text. Offsets are bytes; adding up line
 * sizes turns one into a line and column. Item buttons are made when text is set and placed by
 * later draws.
 */
#include "ui/controls/UIEditCtrl3.h"

#include "app/CLanguage.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UIItemTagButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/ItemLink.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

using namespace tal::platform;

namespace {

constexpr int kScrollBarWidth = 10;

// Strips the trailing CR and LF so that they are not drawn: "ab\r\n" gives "ab", and a line that
// is just a break gives an empty string, which DrawText skips.
std::string WithoutBreak(const std::string& line) {
    size_t n = line.size();
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
    return line.substr(0, n);
}

}  // namespace

// ---- Window operations ---------------------------------------------------------------------------

void UIEditCtrl3::OnCreate(int w, int h) {
    scrollBar = new UIScrollBar3;
    scrollBar->Create(w - kScrollBarWidth, 0, 1, h);
    AddChild(scrollBar);
    UpdateScrollBar();
}

void UIEditCtrl3::Resize(int w, int h) {
    UIWindow::Resize(w, h);
    // A resize can come before OnCreate has made the bar. The text is not wrapped again here;
    // lineCount stays that of the last wrap until the next draw.
    if (!scrollBar) return;
    scrollBar->Move(w - kScrollBarWidth, 0);
    scrollBar->Resize(scrollBar->width, h);
    UpdateScrollBar();
}

void UIEditCtrl3::OnWheel(int delta) {
    // Goes through this control's own SendMsg, which hands the three lines to Scroll. A negative
    // delta scrolls down the text; with the bar hidden the wheel does nothing.
    if (scrollBarShown) SendMsg(scrollBar, UIScrollBar::kMsgScrollV, delta < 0 ? 3 : -3);
}

void UIEditCtrl3::OnDraw() {
    ClearDC(GdiColour(backRed, backGreen, backBlue));
    DrawText();
    if (parent) parent->Invalidate();
}

void UIEditCtrl3::UpdateScrollBar() {
    const int visible = VisibleLines();
    int extra = lineCount - visible;
    // One line too many is tolerated while the view is at the top: with 5 visible lines and a
    // lineCount of 6 the bar stays hidden, and with 7 it appears.
    if (extra == 1 && firstVisibleLine == 0) extra = 0;
    scrollBarShown = extra > 0 ? 1 : 0;
    if (!scrollBar) {
        // Without a bar the scroll position still has to return to the top once the text fits.
        if (extra < 1) firstVisibleLine = 0;
        return;
    }
    if (extra < 1) {
        scrollBar->SetRange(0, visible, lineCount);
        firstVisibleLine = 0;
    } else {
        scrollBar->SetRange(extra, visible, lineCount);
        scrollBar->SetPos(firstVisibleLine);
    }
    scrollBar->Invalidate();
}

// Returns how far the view really moved, which the clamp can shorten: with 12 lines, 5 visible and
// the view at 6, a delta of 3 stops at 7 and returns 1.
int UIEditCtrl3::Scroll(int delta) {
    // Keeps DrawText from pulling the view back to the caret until a key or a changed caret line
    // clears the flag.
    userScrolled = 1;
    const int old = firstVisibleLine;
    firstVisibleLine = std::clamp(firstVisibleLine + delta, 0, std::max(0, lineCount - VisibleLines()));
    if (scrollBar) {
        scrollBar->SetPos(firstVisibleLine);
        scrollBar->Invalidate();
    }
    Invalidate();
    if (parent) parent->Invalidate();
    return firstVisibleLine - old;
}

// ---- Text and length -------------------------------------------------------------------------------

void UIEditCtrl3::LimitLength() {
    if (!CutToLimit()) return;
    // The buffer never holds more than the limit either.
    if (HasFocus()) {
        // AppendText adds to what the buffer holds, so it is emptied first; otherwise the cut text
        // would follow the uncut one.
        ActiveLanguage().ClearInput();
        ActiveLanguage().AppendText(text);
    }
    PadToLimit();
}

void UIEditCtrl3::SetText(const char* s) {
    LoadText(s);
    // The buttons of the last text would open its items over the new one.
    DeleteLinkButtons();
    const std::string given = s ? s : "";
    // Either marker alone is enough to take the link path. That path loads the text a second time,
    // with captions in place of the links it could decode.
    if (given.find(kItemLinkOpen) != std::string::npos || given.find(kItemLinkClose) != std::string::npos)
        SetTextWithItemLinks(given);
    if (parent) parent->Invalidate();
}

int UIEditCtrl3::UsableWidth() const {
    // The margins are 3 pixels with the bar and 6 without: a control 200 wide with a bar 10 wide
    // wraps at 187, and at 194 once the bar is gone.
    return scrollBarShown && scrollBar ? width - scrollBar->width - 3 : width - 6;
}

void UIEditCtrl3::Wrap(const std::string& shown, int usable) {
    lines.clear();
    hardBreaks.clear();
    // lines and hardBreaks are filled as a pair, so index i means the same line in both. The lower
    // bound of 1 keeps the wrap width positive in a very narrow control.
    WordWrapText(shown.c_str(), lines, hardBreaks, std::max(usable, 1));
    KeepCaptionsWhole();
}

// Each line is wrapped again at the control width; a caption cut by the wrap
// ("<" on this line, its ">" on the next) goes whole to the next line, which
// the next round wraps again. Far down the text a line that still needs
// splitting keeps only its first piece. Lines that end in a hard break keep
// their CR LF last, and a line that is all caption stays.
void UIEditCtrl3::KeepCaptionsWhole() {
    // This is the width without a scroll bar, even when the first wrap used the narrower one. A
    // line that took over a caption is therefore split again once it passes this wider limit.
    const int wrapWidth = std::max(width - 6, 1);
    hardBreaks.resize(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& current = lines[i];
        if (GetTextWidth(current.c_str(), static_cast<int>(current.size()), 0, 12, false, false) > wrapWidth) {
            std::vector<std::string> pieces;
            std::vector<bool> breaks;
            WordWrapText(current.c_str(), pieces, breaks, wrapWidth);
            // Empty pieces go first, so that the front and back pieces used below hold text and
            // the count tells whether there was a real split.
            pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const std::string& p) { return p.empty(); }),
                         pieces.end());
            if (pieces.size() > 1) {
                const bool lineBreak = EndsWithBreak(i);
                const bool wasLast = i + 1 == lines.size();
                if (i >= kMaxKeptLines) {
                    lines[i] = pieces.front();
                    hardBreaks[i] = false;
                } else {
                    lines[i] = pieces.front();
                    hardBreaks[i] = false;
                    const auto at = static_cast<std::ptrdiff_t>(i + 1);
                    lines.insert(lines.begin() + at, pieces.begin() + 1, pieces.end() - 1);
                    hardBreaks.insert(hardBreaks.begin() + at, pieces.size() - 2, false);
                    const size_t following = i + pieces.size() - 1;
                    // The last piece needs its own line when there is no next line, or when a hard
                    // break must keep it apart from the next one. It then takes over the break
                    // flag.
                    if (wasLast || lineBreak) {
                        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(following), pieces.back());
                        hardBreaks.insert(hardBreaks.begin() + static_cast<std::ptrdiff_t>(following), lineBreak);
                    } else {
                        lines[following] = pieces.back() + lines[following];
                    }
                }
            }
        }
        if (i + 1 >= lines.size() || EndsWithBreak(i)) continue;
        // Fetched again because the inserts above may have moved the vector's storage, which
        // leaves the earlier reference invalid.
        std::string& line = lines[i];
        const size_t lastClose = line.rfind('>');
        const size_t tailAt = lastClose == std::string::npos ? 0 : lastClose + 1;
        const size_t open = line.rfind('<');
        // Just a '<' behind the last '>' counts as an open caption. One at position 0 stays, since
        // moving it would leave this line empty.
        if (open == std::string::npos || open < tailAt || open == 0) continue;
        if (lines[i + 1].find('>') == std::string::npos) continue;
        // The tail is copied before the line is cut. "buy <Red" followed by " Sword> now" becomes
        // "buy " and "<Red Sword> now".
        lines[i + 1] = line.substr(open) + lines[i + 1];
        line.resize(open);
    }
}

void UIEditCtrl3::DeleteLinkButtons() {
    for (auto& row : linkButtonGroups)
        for (UIItemTagButton* button : row) RemoveChild(button, 1);
    // The rows hold raw pointers that DrawText and SetLinkButtonColor walk, so they are emptied as
    // soon as the buttons are removed.
    linkButtonGroups.clear();
}

// Works in three steps: replace links by captions while noting their offsets, wrap the result to
// find each caption's line, then load the caption text into the control. A link whose payload does
// not decode stays as written, and so does one without a closing marker.
void UIEditCtrl3::SetTextWithItemLinks(const std::string& s) {
    DeleteLinkButtons();
    // Decodable links become captions; each remembers its item and where it stands.
    struct Found {
        // Byte offset of the caption in display, not in the incoming string, whose links have
        // other lengths.
        size_t at;
        size_t length;
        ItemInfo item;
    };
    std::string display;
    std::vector<Found> found;
    size_t from = 0;
    while (from < s.size()) {
        const size_t open = s.find(kItemLinkOpen, from);
        if (open == std::string::npos) break;
        const size_t body = open + kItemLinkOpen.size();
        const size_t close = s.find(kItemLinkClose, body);
        if (close == std::string::npos) break;
        ItemInfo item;
        display += s.substr(from, open - from);
        if (ItemFromLinkPayload(std::string_view(s).substr(body, close - body), item)) {
            const std::string caption = "<" + EllipsizeTextWide(item.GetDisplayName().c_str(), width / 2) + ">";
            found.push_back({display.size(), caption.size(), item});
            display += caption;
        } else {
            display += s.substr(open, close + kItemLinkClose.size() - open);
        }
        from = close + kItemLinkClose.size();
    }
    if (from < s.size()) display += s.substr(from);

    // A second pass is needed when the first one makes the bar appear, because the bar narrows the
    // usable width and the lines must be wrapped again. If the bar was there before, or is not
    // needed, one pass is enough.
    for (int pass = 0; pass < 2; ++pass) {
        Wrap(display, UsableWidth());
        lineCount = static_cast<int32_t>(lines.size()) + enterSubmits;
        const int wasShown = scrollBarShown;
        UpdateScrollBar();
        if (!scrollBarShown || wasShown) break;
    }
    // One row of buttons per line that holds captions.
    size_t lineStart = 0, next = 0;
    for (size_t i = 0; i < lines.size() && next < found.size(); ++i) {
        const size_t lineEnd = lineStart + lines[i].size();
        std::vector<UIItemTagButton*> row;
        for (; next < found.size() && found[next].at < lineEnd; ++next) {
            const Found& f = found[next];
            auto* button = new UIItemTagButton;
            button->SetCaption(display.substr(f.at, f.length), kLinkColour, 0, 12, false, false);
            button->windowId = UIItemTagButton::kWindowId;
            const std::string name = f.item.GetDisplayName();
            button->SetToolTip(name.c_str());
            button->item = f.item;
            const std::string caption = display.substr(f.at, f.length);
            button->FitCaption(GetTextWidth(caption.c_str(), 0, 0, 12, false, false) + 1, button->height);
            button->lineNumber = static_cast<int32_t>(i);
            const std::string before = lines[i].substr(0, f.at - lineStart);
            button->lineX = before.empty() ? 0 : GetTextWidth(before.c_str(), static_cast<int>(before.size()), 0, 12, false, false);
            // Parked outside the control until DrawText knows whether its line is in view.
            button->Move(-100, -100);
            AddChild(button);
            row.push_back(button);
        }
        // Lines without captions add no row, so a row's index is not a line number; the button's
        // lineNumber is.
        if (!row.empty()) linkButtonGroups.push_back(std::move(row));
        lineStart = lineEnd;
    }
    // The control's text holds the captions from here on, and the item data lives on the buttons.
    LoadText(display.c_str());
}

// Recolours the buttons that exist now. Those made by a later SetText start in kLinkColour again.
void UIEditCtrl3::SetLinkButtonColor(uint32_t colour) {
    for (auto& row : linkButtonGroups)
        for (UIItemTagButton* button : row) {
            button->normalColour = button->hoverColour = button->currentColour = colour;
            button->Invalidate();
        }
}

// ---- Drawing -------------------------------------------------------------------------------------------

void UIEditCtrl3::DrawText() {
    // Lines are wrapped to the width: no horizontal scrolling here.
    const int tx = 3;
    const bool focused = HasFocus();
    // Must come before wrapping and caret work, which read text and caret from this object's
    // fields.
    if (focused) SyncFromInput();
    scrollOffset = 0;
    CLanguage& input = ActiveLanguage();
    const std::string tag = input.GetCharsetTag(false);
    // The charset tag is drawn in front of the text, so lines start with its bytes. Selection and
    // caret offsets are shifted by its size below to match.
    const std::string shown = tag + text;
    Wrap(shown, UsableWidth());
    const int n = static_cast<int>(lines.size());
    lineCount = n + enterSubmits;
    const int visible = VisibleLines();
    if (static_cast<int>(shownLines.size()) != n) shownLines.assign(static_cast<size_t>(n), std::string());

    int selLower = 0, selUpper = 0;
    if (focused) input.GetSelectionRange(selLower, selUpper);
    selLower += static_cast<int>(tag.size());
    selUpper += static_cast<int>(tag.size());
    const int drawEnd = std::min(firstVisibleLine + visible, n);
    const int yShift = windowId == 476 || windowId == 489 ? 1 : 0;
    // Only this draw's placements count: a button whose caption is on no drawn line goes out of sight.
    naviLines.clear();
    int start = 0;
    // Finds the byte offset of the first visible line, against which the selection is compared
    // line by line.
    for (int i = 0; i < firstVisibleLine && i < n; ++i) start += static_cast<int>(lines[static_cast<size_t>(i)].size());
    for (int i = std::max(firstVisibleLine, 0); i < drawEnd; ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        const int y = (i - firstVisibleLine) * lineHeight;
        const int length = static_cast<int>(line.size());
        if (focused && selLower != selUpper && selLower < start + length && selUpper > start) {
            const int from = std::max(selLower, start) - start;
            int to = std::min(selUpper, start + length) - start;
            // The CR LF is left out of the highlight. For "abc\r\n" starting at 11 bytes less one,
            // that is 10, a selection from 11 to 20 gives from 1 and to 5, cut to 3, so the box
            // covers "bc".
            if (EndsWithBreak(static_cast<size_t>(i))) to = std::min(to, length - 2);
            const int bx = tx + Width(line, static_cast<size_t>(from));
            // A selection that begins inside the break has its end cut to before its start; taking
            // the larger value makes the width 0 and no box is drawn.
            int bw = Width(line, static_cast<size_t>(std::max(to, from))) - Width(line, static_cast<size_t>(from));
            int cx = bx;
            if (cx < 3) bw -= 3 - cx, cx = 3;
            if (cx < width && bw > 0) FillBox(cx, y, std::min(bw, width - cx), 14, GetColorChipGdi(6, 2, kHighlightWithoutChip));
        }
        // The copy must be made before PlaceNaviLinks, which replaces captions in it.
        shownLines[static_cast<size_t>(i)] = line;
        if (line.find_first_of("<>") != std::string::npos) PlaceNaviLinks(i, start, tx, y);
        const std::string plain = WithoutBreak(line);
        if (!plain.empty()) TextOut(tx, y + yShift, plain.c_str(), 0, 0, 12, textColour, false, false);
        start += length;
    }
    for (UINaviLinkButton* button : linkButtons)
        if (!naviLines.contains(button)) button->Move(-1000, -1000);
    for (auto& row : linkButtonGroups)
        for (UIItemTagButton* button : row) {
            const int line = button->lineNumber;
            if (line < firstVisibleLine || line >= drawEnd) button->Move(-100, -100);
            else button->Move(button->lineX + tx - 1, (line - firstVisibleLine) * lineHeight);
        }

    // The caret's line: a caret on a boundary belongs to the later line unless
    // the last move asked for the earlier one.
    const int caretAt = caret + static_cast<int>(tag.size());
    int caretLine = std::max(n - 1, 0);
    int before = 0;
    {
        int rest = caretAt;
        for (int i = 0; i < n; ++i) {
            const int length = static_cast<int>(lines[static_cast<size_t>(i)].size());
            rest -= length;
            if (rest < 0 || (rest == 0 && boundaryToEarlierLine)) {
                caretLine = i;
                break;
            }
            before += length;
        }
        // A loop that ran off the end has added the last line's size to before as well, so the sum
        // is taken again up to the line's start.
        if (caretLine == n - 1 && n > 0) {
            before = 0;
            for (int i = 0; i < caretLine; ++i) before += static_cast<int>(lines[static_cast<size_t>(i)].size());
        }
    }
    bool atNextLineStart = false;
    if (focused && n > 0) {
        const std::string& line = lines[static_cast<size_t>(caretLine)];
        const int length = static_cast<int>(line.size());
        // A change in the caret line's length is taken as an edit or a move to another line, and
        // lets the view follow the caret again.
        if (length != caretLineLength) {
            userScrolled = 0;
            caretLineLength = length;
        }
        caretColumn = caretAt - before;
        if (caretColumn < 0) caretColumn = caretAt;
        bytesAfterCaret = length - caretColumn;
        // Behind a hard break the caret belongs at the start of the line below, which need not
        // exist in lines when the break ends the text. bytesAfterCaret is computed before the
        // column is reset.
        if (caretColumn >= length && EndsWithBreak(static_cast<size_t>(caretLine))) {
            atNextLineStart = true;
            caretColumn = 0;
        }
        caretX = atNextLineStart ? 0 : Width(line, static_cast<size_t>(std::clamp(caretColumn, 0, length)));
        const int composition = static_cast<int>(input.GetCompositionString().size());
        // During composition the caret is drawn behind the composed string: with caretX 50 and a
        // string 30 wide, the input method windows get 50 to 80 and the caret goes to 82.
        if (composition > 0) {
            const std::string comp = input.GetCompositionString();
            const int cw = Width(comp, comp.size());
            PlaceImeWindows(caretX, caretX + cw);
            caretX += cw < 3 ? 4 : cw + 2;
            caretColumn += 2;
        }
        const int shownLine = caretLine + (atNextLineStart ? 1 : 0);
        if (BlinkOn() && CaretAllowed())
            TextOut(tx + caretX - 2, (shownLine - firstVisibleLine) * lineHeight, "|", 1, 0, 12, textColour, false, false);
        if (!userScrolled) {
            if (movedUp && shownLine < firstVisibleLine) {
                firstVisibleLine = std::min(shownLine, std::max(lineCount - visible, 0));
            } else if (movedDown && shownLine >= firstVisibleLine + visible) {
                firstVisibleLine = shownLine < visible ? 0 : shownLine - visible + 1;
            } else if (!movedUp && !movedDown) {
                if (lineCount > visible) firstVisibleLine = lineCount - visible + (atNextLineStart ? 1 : 0);
                else firstVisibleLine = shownLine;
                // lineCount includes an extra line when enterSubmits is set, so the view steps
                // back by one, but not above the top.
                if (enterSubmits) firstVisibleLine = std::max(firstVisibleLine - 1, 0);
            }
        }
    } else if (n == 0 && BlinkOn() && CaretAllowed()) {
        TextOut(1, 0, "|", 1, 0, 12, textColour, false, false);
    }
    // textY can now be one past the last entry of lines; OnKey clamps it before using it as an
    // index.
    if (atNextLineStart) ++caretLine;
    textY = caretLine;

    // Kept for MoveUp and MoveDown, which look for the target column in these strings. A single
    // line that ends in a break stands in as its own neighbour, since the empty line below it has
    // no entry.
    if (n > 1 && caretLine > 0 && caretLine - 1 < n) previousLine = lines[static_cast<size_t>(caretLine - 1)];
    else if ((n == 1 && EndsWithBreak(0)) || (n > 1 && caretLine == 0 && EndsWithBreak(0))) previousLine = lines[0];
    if (n > 1 && caretLine < n - 1) nextLine = lines[static_cast<size_t>(caretLine + 1)];
    else if (n == 1 && EndsWithBreak(0)) nextLine = lines[0];
    // Runs last because it needs the new lineCount and scroll position. If the bar appears here,
    // the narrower wrap takes effect at the next draw.
    UpdateScrollBar();
}

// Navigation-link buttons over their captions in a drawn line; the shown copy
// of the line carries the link text instead.
void UIEditCtrl3::PlaceNaviLinks(int i, int lineStart, int tx, int y) {
    const std::string& line = lines[static_cast<size_t>(i)];
    // Walks a copy, so the loop stays valid if CheckNaviLink changes linkButtons. The sweep at the
    // end drops entries whose button has left that list.
    for (UINaviLinkButton* button : std::vector<UINaviLinkButton*>(linkButtons)) {
        if (button->windowId != kNaviButtonId || CheckNaviLink(button)) continue;
        const std::string caption = NaviCaption(button->linkText);
        const size_t at = line.find(caption);
        if (at == std::string::npos) continue;
        naviLines[button] = i;
        const std::string before = line.substr(0, at);
        button->Move(tx + Width(before, before.size()) - 1, y);
        std::string& shownCopy = shownLines[static_cast<size_t>(i)];
        // Searched again because an earlier replacement may have shifted positions in the copy.
        const size_t inCopy = shownCopy.find(caption);
        if (inCopy != std::string::npos) shownCopy.replace(inCopy, caption.size(), button->linkText);
        if (!HasFocus()) continue;
        // The caret does not rest inside the caption.
        const int s = lineStart + static_cast<int>(at);
        const int n = static_cast<int>(caption.size()) - 2;
        int a = 0, c = 0;
        ActiveLanguage().GetSelection(a, c);
        if (s < c && c < s + n + 2) {
            // Sends the caret to the far side, so that arrow keys step over the caption. For 10
            // bytes at 20, a caret at 21, entered from the left, goes to 30, and one at 29,
            // entered from the right, goes to 20.
            const int moved = c < s + n / 2 + 1 ? s + n + 2 : s;
            ActiveLanguage().SetSelection(moved, moved);
        }
    }
    std::erase_if(naviLines, [&](const auto& entry) {
        return std::find(linkButtons.begin(), linkButtons.end(), entry.first) == linkButtons.end();
    });
}

// ---- Keys ----------------------------------------------------------------------------------------------

// The character boundary of a line nearest to a pixel x; a line feed ends the walk.
int UIEditCtrl3::NearestBoundary(const std::string& line, int x) {
    if (caretColumn == 0) return 0;
    int position = 0, w = 0;
    const int n = static_cast<int>(line.size());
    while (position < n) {
        if (line[static_cast<size_t>(position)] == '\r' || line[static_cast<size_t>(position)] == '\n') break;
        // Steps by whole characters, so the result does not split a multi-byte one.
        const int step = tal::CharLength(line.data() + position, n - position);
        const int next = w + GetTextWidth(line.data() + position, step, 0, 12, false, false);
        // A tie goes to the left edge. For a character from 12 to 18, x 14 gives the position
        // before it and x 16 the one after.
        if (next > x) return x - w <= next - x ? position : position + step;
        w = next;
        position += step;
    }
    return position;
}

void UIEditCtrl3::MoveUp() {
    boundaryToEarlierLine = 0;
    const int n = static_cast<int>(lines.size());
    if (!(n > 1 || (n == 1 && EndsWithBreak(0)))) return;
    if (textY <= 0 && !(n == 1 && EndsWithBreak(0))) return;  // already on the first line
    int a = 0, c = 0;
    ActiveLanguage().GetSelection(a, c);
    int distance = verticalTarget;
    // The saved distance is reused when the caret has not moved since a Down, so Up returns
    // exactly where it came from. Otherwise the distance is measured afresh.
    if (verticalTarget < 1 || c != caretAtLastMove || movedUp) {
        movedDown = 0;
        // Bytes from the caret back to the target: with a previous line of 20 bytes, column 6 and
        // a target at 8, the caret moves 18 to the left.
        distance = static_cast<int>(previousLine.size()) + caretColumn - NearestBoundary(previousLine, caretX);
    }
    ActiveLanguage().MoveCaretLeftBy(distance);
    movedUp = 1;
    // If the move lands on a wrap boundary, the caret is shown at the end of the upper line
    // instead of the start of the lower one.
    boundaryToEarlierLine = 1;
    verticalTarget = distance;
    ActiveLanguage().GetSelection(a, caretAtLastMove);
}

void UIEditCtrl3::MoveDown() {
    boundaryToEarlierLine = 0;
    const int n = static_cast<int>(lines.size());
    const bool several = n > 1 && textY < n - 1;
    if (!several && !(n == 1 && EndsWithBreak(0) && bytesAfterCaret > 0)) return;
    int a = 0, c = 0;
    ActiveLanguage().GetSelection(a, c);
    int distance = verticalTarget;
    if (verticalTarget < 1 || c != caretAtLastMove || movedDown) {
        movedUp = 0;
        const int position = several ? NearestBoundary(nextLine, caretX) : 0;
        // The rest of the current line plus the offset in the next: 4 bytes left and a target at 8
        // move the caret 12 to the right. For a single line with a break the target is the empty
        // line below, at offset 0.
        distance = position + bytesAfterCaret;
    }
    ActiveLanguage().MoveCaretRightBy(distance);
    movedDown = 1;
    verticalTarget = distance;
    ActiveLanguage().GetSelection(a, caretAtLastMove);
}

int UIEditCtrl3::OnKey(int key) {
    // Enter, Up and Down come as their own messages.
    if (key == VK_RETURN || key == VK_UP || key == VK_DOWN) return 3;
    // Other keys end the run of vertical moves, so the next Up or Down measures its distance
    // again.
    verticalTarget = 0;
    caretAtLastMove = 0;
    userScrolled = 0;
    CLanguage& input = ActiveLanguage();
    const int n = static_cast<int>(lines.size());
    const int line = std::clamp(textY, 0, std::max(n - 1, 0));
    // True when the caret is at the start of a line that follows a CR LF. Backspace and Left then
    // have two bytes to cross instead of one.
    const bool afterBreak = n > 0 && textY > 0 && caretColumn == 0 && textY - 1 < n && EndsWithBreak(static_cast<size_t>(textY - 1));
    switch (key) {
    case VK_BACK:
        // The character event of the same press removes the other byte.
        if (afterBreak) input.OnChar(8, 0);
        break;
    case VK_END:
        if (n > 0) {
            int move = static_cast<int>(lines[static_cast<size_t>(line)].size()) - caretColumn;
            if (EndsWithBreak(static_cast<size_t>(line))) move -= 2;
            if (move > 0) input.MoveCaretRightBy(move);
        }
        // Without this, End on a wrapped line would show the caret at the start of the next line,
        // as both share one offset.
        boundaryToEarlierLine = 1;
        break;
    case VK_HOME:
        if (n > 0 && caretColumn > 0) input.MoveCaretLeftBy(caretColumn);
        break;
    case VK_LEFT:
        input.OnKeyDown(VK_LEFT, 0);
        if (afterBreak) input.OnKeyDown(VK_LEFT, 0);
        break;
    case VK_RIGHT: {
        input.OnKeyDown(VK_RIGHT, 0);
        // caretColumn still has its value from the last draw, so this asks where the caret was
        // before the key. A second step then takes it past the LF as well.
        const bool beforeBreak = n > 0 && EndsWithBreak(static_cast<size_t>(line)) &&
                                 caretColumn == static_cast<int>(lines[static_cast<size_t>(line)].size()) - 2;
        if (beforeBreak) input.OnKeyDown(VK_RIGHT, 0);
        break;
    }
    case VK_INSERT:
    case VK_DELETE:
    case 'C':
    case 'V':
    case 'X': input.OnKeyDown(key, 0); break;
    default: break;
    }
    return 3;
}

int UIEditCtrl3::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        // Calls UIWindow directly, which skips the base edit's step to the next control. Holding
        // Shift adds a line break even when Enter submits.
        if (enterSubmits && !IsKeyHeld(VK_SHIFT)) UIWindow::SendMsg(sender, msg, a, b, c, d);
        else if (HasFocus()) ActiveLanguage().AppendText("\r\n");
        return 0;
    case UIScrollBar::kMsgScrollV: return Scroll(static_cast<int>(a));
    // A page is one line less than the view, so one line stays in sight: 5 visible lines scroll by
    // 4.
    case UIScrollBar::kMsgPageUp: return Scroll(1 - VisibleLines());
    case UIScrollBar::kMsgPageDown: return Scroll(VisibleLines() - 1);
    case 18: MoveUp(); return 0;
    case 19: MoveDown(); return 0;
    case 256: return OnKey(static_cast<int>(a));
    default: return UIEditCtrl::SendMsg(sender, msg, a, b, c, d);
    }
}
