// Item names drawn in coloured pieces, on one line or wrapped to two.
#include "3dlib/CTextDC.h"
#include "script/MsgStr.h"
#include "ui/framework/StrPrintf.h"
#include "script/ItemInfo.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/framework/TextStep.h"
#include "ui/framework/UIFrameWnd.h"

#include <algorithm>

namespace {

constexpr int kNameSize = 12;
constexpr uint32_t kMainShadow = 0xE0E0E0;
constexpr uint32_t kDamagedShadow = 0x5050FA;
constexpr uint32_t kCardShadow = 0xFFFFFF;
// Room kept at the end of the second line for the "...".
constexpr int kEllipsisRoom = 15;
// "  %d ..." after a name.
constexpr int kCountMsg = 696;

// The static lives inside the function so that it is built on first use, whatever order the
// program's globals start in. It stays empty until a builder is set.
tal::ui::ItemNamePartsBuilder& Builder() {
    static tal::ui::ItemNamePartsBuilder builder;
    return builder;
}

}  // namespace

namespace tal::ui {

// Replaces the earlier builder; an empty one brings back the plain display name as a single piece.
void SetItemNamePartsBuilder(ItemNamePartsBuilder builder) { Builder() = std::move(builder); }

ItemNameParts BuildItemNameParts(UIFrameWnd* window, const ItemInfo& item, bool wrapped, int option) {
    ItemNameParts parts;
    if (Builder()) {
        Builder()(window, item, wrapped, option, parts);
    } else {
        parts.text = item.GetDisplayName();
        // Each entry of ends is the byte offset where a piece stops, and the piece starts where
        // the one before it stopped. One entry at the text's size makes the whole name one piece.
        parts.ends = {static_cast<int>(parts.text.size())};
    }
    return parts;
}

}  // namespace tal::ui

// Returns the width drawn, so that a caller can go on writing at tx plus the result. The colour
// argument is used only for the pieces of a damaged item that are not the main one.
int UIFrameWnd::DrawItemNameParts(int tx, int ty, const ItemInfo& item, uint32_t colour, int option) {
    const ItemNameParts parts = tal::ui::BuildItemNameParts(this, item, false, option);
    const int size = static_cast<int>(parts.text.size());
    int sum = 0, start = 0;
    for (int end : parts.ends) {
        // Ends beyond the text are pulled back, and empty or backward pieces are skipped. With 12
        // bytes of text, ends of 5, 5 and 20 give the pieces 0 to 5 and 5 to 12.
        end = std::min(end, size);
        if (end <= start) continue;
        const char* piece = parts.text.c_str() + start;
        const int length = end - start;
        if (start == parts.mainStart)
            DrawTextShadow(tx + sum, ty, piece, length, parts.mainColour, kMainShadow, 0, kNameSize, false);
        else if (item.damaged)
            DrawTextShadow(tx + sum, ty, piece, length, colour, kDamagedShadow, 0, kNameSize, false);
        else
            DrawTextShadow(tx + sum, ty, piece, length, CardColourGdi(item.GetCardColour()), kCardShadow, 0,
                           kNameSize, false);
        // Measured with the same face and size as it was drawn, or the next piece would overlap or
        // leave a gap.
        sum += GetTextWidth(piece, length, 0, kNameSize, false, false);
        start = end;
    }
    return sum;
}

int UIFrameWnd::DrawItemName(int tx, int ty, int w, const ItemInfo& item, int lineSpacing) {
    const ItemNameParts parts = tal::ui::BuildItemNameParts(this, item, true, 0);
    return DrawNamePiecesWrapped(tx, ty, w, parts.ends, parts.text, parts.mainStart, parts.mainColour,
                                 CardColourGdi(item.GetCardColour()), lineSpacing);
}

int UIFrameWnd::DrawItemNameWithCount(int tx, int ty, int w, const ItemInfo& item, uint32_t otherColour,
                                      int lineSpacing) {
    ItemNameParts parts = tal::ui::BuildItemNameParts(this, item, true, 0);
    char count[kStrPrintfSize];
    StrPrintf(count, MsgStrChecked(kCountMsg, "d").c_str(), item.count);
    // The text is cut at the last end, so that the count follows the last piece directly. Without
    // this, bytes behind that end would be drawn as part of the count. Ends of 4 and 10 with a
    // count of 6 bytes become 4, 10 and 16.
    parts.text.resize(static_cast<size_t>(parts.ends.empty() ? 0 : std::clamp(parts.ends.back(), 0,
                                                                               static_cast<int>(parts.text.size()))));
    parts.text += count;
    parts.ends.push_back(static_cast<int>(parts.text.size()));
    return DrawNamePiecesWrapped(tx, ty, w, parts.ends, parts.text, parts.mainStart, parts.mainColour, otherColour,
                                 lineSpacing);
}

int UIFrameWnd::DrawItemNameFitted(int tx, int ty, const ItemInfo& item, int maxWidth, uint32_t colour, int face,
                                   int size, int option) {
    const ItemNameParts parts = tal::ui::BuildItemNameParts(this, item, false, option);
    const int total = static_cast<int>(parts.text.size());
    int sum = 0, start = 0;
    for (int end : parts.ends) {
        end = std::min(end, total);
        if (end <= start) continue;
        // The piece is not terminated at its end: as a C string it runs on to the end of the whole
        // name. Only length limits it, and the cutting below therefore sees all that is still to
        // be drawn.
        const char* piece = parts.text.c_str() + start;
        const int length = end - start;
        if (start == parts.mainStart) {
            DrawTextShadow(tx + sum, ty, piece, length, parts.mainColour, kMainShadow, face, size, false);
        } else if (item.damaged) {
            DrawTextShadow(tx + sum, ty, piece, length, colour, kDamagedShadow, face, size, false);
        } else {
            const uint32_t card = CardColourGdi(item.GetCardColour());
            // The cut form is narrower than the room by up to a character,
            // so a changed rest, not only a full line, says it was cut.
            const std::string cut = MakeDisplayText(piece, maxWidth - sum, face, size, 0);
            const int cutWidth = GetTextWidth(cut.c_str(), static_cast<int>(cut.size()), face, size, false, false);
            // With maxWidth 100 and sum 60, a rest cut to 36 reaches only 96, yet it differs from
            // the original, so drawing ends here. If the rest is unchanged and ends short of
            // maxWidth, only this piece is drawn and the loop goes on.
            if (sum + cutWidth >= maxWidth || cut != piece) {
                DrawTextShadow(tx + sum, ty, cut.c_str(), static_cast<int>(cut.size()), card, kCardShadow, face, size,
                               false);
                // The cut text already held what fits of the later pieces, so they must not be
                // drawn again.
                return sum + cutWidth;
            }
            DrawTextShadow(tx + sum, ty, piece, length, card, kCardShadow, face, size, false);
        }
        sum += GetTextWidth(piece, length, face, size, false, false);
        start = end;
    }
    return sum;
}

int UIFrameWnd::DrawNamePiecesWrapped(int tx, int ty, int w, const std::vector<int>& ends, const std::string& text,
                                      int mainStart, uint32_t mainColour, uint32_t otherColour, int lineSpacing) {
    const int size = static_cast<int>(text.size());
    const char* base = text.c_str();
    // An empty run is answered here with 0, because a length of 0 is also passed to GetTextWidth
    // elsewhere to measure a whole text.
    auto width = [&](int from, int length) {
        return length > 0 ? GetTextWidth(base + from, length, 0, kNameSize, false, false) : 0;
    };
    // A text exactly w wide does not count as fitting and takes the two-line path.
    if (width(0, size) < w) {
        int sum = 0, start = 0;
        for (int end : ends) {
            end = std::min(end, size);
            if (end <= start) continue;
            const uint32_t colour = start == mainStart ? mainColour : otherColour;
            DrawTextShadow(tx + sum, ty, base + start, end - start, colour, kMainShadow, 0, kNameSize, false);
            sum += width(start, end - start);
            start = end;
        }
        return tx;
    }
    // The first line moves up by half the spacing so that the pair sits around ty: with a spacing
    // of 12 the lines are at ty - 6 and ty + 7.
    int y = ty - lineSpacing / 2, line = 1, sum = 0, start = 0;
    for (int end : ends) {
        end = std::min(end, size);
        if (end <= start) continue;
        const uint32_t colour = start == mainStart ? mainColour : otherColour;
        for (int p = start; p < end;) {
            // An escape right at p is stepped over as three bytes and is not drawn.
            if (FindCodePageEscape(base + p, end - p) == 0) {
                p += 3;
                continue;
            }
            const int n = tal::CharLength(base + p, end - p);
            const int h = width(p, n);
            const int rest = width(p + n, size - p - n);
            // The dots come only where the rest does not fit. With w = 100, sum = 80 and h = 6 the
            // character reaches the reserved room; a rest of 20 would end at 106 and gives "...",
            // while a rest of 10 ends at 96 and is drawn in full.
            if (line == 2 && sum + h >= w - kEllipsisRoom && sum + h + rest > w) {
                DrawTextShadow(tx + sum, y, "...", 3, colour, kMainShadow, 0, kNameSize, false);
                break;
            }
            DrawTextShadow(tx + sum, y, base + p, n, colour, kMainShadow, 0, kNameSize, false);
            sum += h;
            // The line changes after the character that passes w. With w = 100, sum = 97 and h = 6
            // that character is still drawn at 97, and the next one starts the second line at tx.
            if (sum > w) sum = 0, y += lineSpacing + 1, ++line;
            p += n;
        }
        start = end;
    }
    return tx;
}
