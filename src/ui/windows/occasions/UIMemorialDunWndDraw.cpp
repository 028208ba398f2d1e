// The memorial dungeon window's canvas: the title, the dungeon's name in its
// state's sentence, the rank or the times, the vanished notices and the border.
#include "ui/windows/occasions/UIMemorialDunWnd.h"

#include "gamestate/CGameState.h"
#include "platform/LocalTime.h"
#include "script/MsgStr.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kMemorialWhite = 0xFFFFFF;
constexpr uint32_t kMemorialBorder = 0x8E8E8E;
constexpr int kMemorialFontSize = 12;
constexpr size_t kMemorialTimeBytes = 128;
constexpr int kMemorialTitleHeight = 17;

std::string MemorialFormat(int message, const char* signature, const std::string& argument) {
    char out[512];
    // The message text is itself the format string, so the signature has to name the one string
    // passed. Output beyond 511 bytes is cut.
    std::snprintf(out, sizeof out, MsgStrChecked(message, signature).c_str(), argument.c_str());
    return out;
}

}  // namespace

std::string UIMemorialDunWnd::FormatLocalTime(const std::string& format, int64_t time) {
    tal::platform::LocalFields f;
    // A time that cannot be converted gives an empty string.
    if (!tal::platform::ToLocalFields(time, f)) return {};
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // -1 copies the character as it stands, -2 writes a percent sign, and other values are
        // printed with two digits. "%H:%M" at five past nine gives "09:05", while "%Y" and a lone
        // "%" at the end stay unchanged.
        int field = -1;
        if (format[i] == '%' && i + 1 < format.size()) {
            switch (format[i + 1]) {
            case 'm': field = f.month; break;
            case 'd': field = f.day; break;
            case 'H': field = f.hour; break;
            case 'M': field = f.minute; break;
            case '%': field = -2; break;
            default: break;
            }
        }
        if (field == -1) {
            out += format[i];
        } else {
            char two[8];
            std::snprintf(two, sizeof two, "%02d", field);
            out += field == -2 ? "%" : two;
            // Steps over the letter after the percent sign, which has been used up.
            ++i;
        }
        if (out.size() >= kMemorialTimeBytes - 1) {
            out.resize(kMemorialTimeBytes - 1);
            break;
        }
    }
    return out;
}

std::vector<UIMemorialDunWnd::TextLine> UIMemorialDunWnd::TextLines() {
    const MemorialDungeonState& m = GetGameState().m_memorialDungeon;
    const int state = m.values[0];
    std::vector<TextLine> out;
    const int wrapWidth = width - 20;
    // States 0 to 2 pick messages 1337 to 1339 as the sentence around the name. State 3 has none,
    // as 1340 and 1341 are its notices. The codes colour the bracketed name and then return to
    // black.
    if (state >= 0 && state <= 2) {
        char coloured[256];
        std::snprintf(coloured, sizeof coloured, "%s[%s]%s", "^4169E1", m.name.c_str(), "^000000");
        out.push_back({0, 30, true, false, MemorialFormat(1337 + state, "s", coloured)});
    }
    if (state == 0) {
        char rank[256];
        std::snprintf(rank, sizeof rank, MsgStrChecked(1342, "d").c_str(), m.values[1]);
        out.push_back({0, (height - kMemorialTitleHeight) / 2, true, false, rank});
    } else if (state == 1 && m.values[2] != 0) {
        // Going through unsigned keeps a time with its top bit set from turning negative when
        // widened to 64 bits.
        const std::string when = FormatLocalTime(MsgStr(1260), static_cast<uint32_t>(m.values[2]));
        std::vector<std::string> lines;
        WrapColorTextToLines(MemorialFormat(1343, "s", when).c_str(), lines, wrapWidth, 0, kMemorialFontSize, 0);
        const int n = static_cast<int>(lines.size());
        // One line is centred at y 55. More lines are set from x 10 at 17 pixels each, as a block
        // placed by the height: with height 180 and two lines, (180 - 34 - 72) / 2 + 40 puts them
        // at 77 and 94.
        if (n == 1) {
            out.push_back({0, 55, true, false, lines[0]});
        } else {
            for (int i = 0; i < n; ++i)
                out.push_back({10, (height - 17 * n - 72) / 2 + 40 + 17 * i, false, false, lines[static_cast<size_t>(i)]});
        }
    } else if (state == 2 && m.values[3] != 0) {
        // The heading is plain black text; the time below it is centred and red.
        out.push_back({10, 55, false, true, MsgStr(1344)});
        const std::string when = FormatLocalTime(MsgStr(1260), static_cast<uint32_t>(m.values[3]));
        out.push_back({0, 75, true, false, "^ff0000" + when + "^ffffff"});
    } else if (state == 3) {
        std::vector<std::string> first, second;
        WrapColorTextToLines(MsgStr(1340).c_str(), first, wrapWidth, 0, kMemorialFontSize, 0);
        WrapColorTextToLines(MsgStr(1341).c_str(), second, wrapWidth, 0, kMemorialFontSize, 0);
        for (size_t i = 0; i < first.size(); ++i) out.push_back({5, 55 + 15 * static_cast<int>(i), false, false, first[i]});
        // A first notice of several lines pushes the second down instead of under it.
        const int secondTop = std::max<int>(70, 55 + 15 * static_cast<int>(first.size()));
        for (size_t i = 0; i < second.size(); ++i)
            out.push_back({10, secondTop + 15 * static_cast<int>(i), false, false, second[i]});
    }
    return out;
}

void UIMemorialDunWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(1336).c_str());
    // At title height there is no body, so neither text nor border is drawn.
    if (height == kMemorialTitleHeight) return;
    // The fill ends at row height - 3. The last two rows are drawn one and two pixels shorter at
    // each side, which leaves the key colour in the stepped bottom corners.
    FillBox(0, 17, width, height - 19, kMemorialWhite);
    FillBox(1, height - 2, width - 2, 1, kMemorialWhite);
    FillBox(2, height - 1, width - 4, 1, kMemorialWhite);

    for (const TextLine& line : TextLines()) {
        if (line.plain) {
            TextOut(line.x, line.y, line.text.c_str(), 0, 0, kMemorialFontSize, 0, false, false);
            continue;
        }
        // A centred line ignores its x and is placed by its measured width.
        const int lx = line.centred ? (width - GetColorTextWidth(line.text.c_str(), 0, kMemorialFontSize, 0)) / 2 : line.x;
        // Starts at black again for every line, so no colour is carried over through this
        // variable.
        uint32_t colour = 0;
        DrawColorCodeTextShadow(lx, line.y, line.text.c_str(), 0, colour, 0, kMemorialFontSize, true);
    }

    const int w = width, h = height;
    // Each box is x, y, width, height. The four edges stop two pixels short of the corners and a
    // single pixel joins each pair diagonally, following the stepped fill.
    const int border[][4] = {{2, 0, w - 4, 1}, {1, 1, 1, 1},     {0, 2, 1, h - 4},     {1, h - 2, 1, 1},
                             {w - 2, 1, 1, 1}, {w - 1, 2, 1, h - 4}, {2, h - 1, w - 4, 1}, {w - 2, h - 2, 1, 1}};
    for (const auto& box : border) FillBox(box[0], box[1], box[2], box[3], kMemorialBorder);
}
