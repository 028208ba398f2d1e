/*
 * Builds and draws a name plate: one or more outlined text lines, with a picture, a frame or a
 * monster mark to their left. SetNameCard or SetSingleName fills the lines and sets textWidth and
 * the size; SetPicture then widens the plate from that textWidth, so it has to come after them.
 * OnDraw works out its layout from the stored lines, picture name, frame flag and monster kind,
 * and OnProcess asks for a repaint when an animated picture moves on. The client's service type
 * decides the font height, the weight and which card fields are shown.
 */
#include "ui/controls/UINameBalloonText.h"

#include "app/ClientInfo.h"
#include "foundation/MessageFormat.h"
#include "resource/CBitmapRes.h"
#include "resource/CEmblemRes.h"
#include "resource/CGifRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"
#include "ui/controls/UIPaths.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kPictureSide = 24;
// "『%s』": the home service's brackets around a title.
constexpr const char* kHomeBrackets = "%s\xA1\xBA%s\xA1\xBB";

// The ending may stand anywhere in the name and has to be in lower case. Other names are passed to
// the resource manager as they are.
bool IsPictureName(const std::string& name) {
    return name.find(".bmp") != std::string::npos || name.find(".gif") != std::string::npos;
}

// Picture names of the interface folder are found through the skin.
std::string PicturePath(const std::string& name) { return IsPictureName(name) ? ResolveUiPath(name) : name; }

bool Exists(const std::string& name) { return CResMgr::GetInstance().ExistsByName(PicturePath(name)); }

// Takes a copy, so the text in the caller's card is not altered by the mask.
std::string Masked(std::string text) {
    CMannerFilter::GetInstance().MaskIfForbidden(text);
    return text;
}

CBitmapRes* MonsterMark(int kind) {
    if (kind != UINameBalloonText::kBoss && kind != UINameBalloonText::kMvp) return nullptr;
    return tal::ui::GetUiBitmap(std::string(kUiFolder) +
                                (kind == UINameBalloonText::kBoss ? "montype_boss.bmp" : "montype_mvp.bmp"));
}

}  // namespace

NamePlateStyle NamePlateStyleOf(int serviceType) {
    // Types 0 and 6 get bold text of height 13 and the short set of lines; the others get plain
    // text of height 12 and the full set.
    if (serviceType == 0 || serviceType == 6) return {13, true, true};
    return {12, false, false};
}

NamePlateStyle UINameBalloonText::Style() const { return NamePlateStyleOf(GetClientInfo().serviceType); }

int UINameBalloonText::NameHeight() { return Style().height; }

// Measures with the same height and weight that OnDraw uses, otherwise the plate would not fit its
// text.
int UINameBalloonText::WidestLine() {
    const NamePlateStyle style = Style();
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, GetTextWidth(line.c_str(), 0, 0, style.height, style.bold, false));
    return widest;
}

void UINameBalloonText::SetPicture(const std::string& name, int frame) {
    pictureName.clear();
    frameFlag = static_cast<uint8_t>(frame);
    // An empty name without a frame just removes the picture; the plate keeps its size.
    if (name.empty() && frame == 0) return;
    std::string chosen = name;
    const size_t bmp = chosen.find(".bmp");
    if (bmp != std::string::npos) {
        // A gif of the same name is preferred, so "a.bmp" becomes "a.gif" if that exists.
        const std::string gif = chosen.substr(0, bmp) + ".gif";
        if (Exists(gif)) chosen = gif;
    }
    const bool found = !chosen.empty() && Exists(chosen);
    if (found) pictureName = chosen;
    // With frame 1 the plate is widened even when no picture was found, as the frame is drawn
    // without one too. A textWidth of 60 gives a width of 89, or 85 for a picture without a frame.
    if (found || frame == 1) {
        if (frame == 0) Resize(textWidth + 25, std::max(height, 24));
        if (frame == 1) Resize(textWidth + 29, std::max(height, 28));
        Invalidate();
    }
}

void UINameBalloonText::SetNameCard(const CActorNameCard& card, bool cutAtHash, int monster) {
    lines.clear();
    std::string name = card.name;
    if (cutAtHash) {
        const size_t hash = name.find('#');
        // Drops the # and what follows: "Guide#12" is shown as "Guide".
        if (hash != std::string::npos) name.resize(hash);
    }
    const bool home = GetClientInfo().serviceType == 0;
    if (Style().shortStyle) {
        if (!card.topLine.empty()) lines.push_back(card.topLine);
        if (!card.secondLineTag.empty()) lines.push_back(Masked(card.secondLineTag));
        lines.push_back(name);
    } else {
        if (!card.topLine.empty()) lines.push_back(card.topLine);
        // The title is put in front before the suffix is added, so both end up on the name's line,
        // as in "[Title] Name (Suffix)".
        if (!card.title.empty()) name = tal::FormatMessageText("[%s] %s", {card.title, name});
        if (!card.nameSuffix.empty())
            lines.push_back(tal::FormatMessageText(home ? kHomeBrackets : "%s (%s)", {name, Masked(card.nameSuffix)}));
        else
            lines.push_back(name);
        if (!card.secondLine.empty())
            lines.push_back(tal::FormatMessageText(home ? kHomeBrackets : "%s [%s]",
                                                   {Masked(card.secondLine), Masked(card.secondLineTag)}));
    }
    // The 8 leaves 4 pixels on either side of the widest line, as OnDraw starts the text at x 4.
    textWidth = std::max(32, WidestLine() + 8);
    monsterKind = static_cast<uint8_t>(monster);
    // Two lines of height 12 need (12 + 2) * 2 + 6 = 34 pixels.
    const int textHeight = (NameHeight() + 2) * static_cast<int>(lines.size()) + 6;
    // A group icon takes the place of the monster mark, so no room is reserved for the mark then.
    if ((monster == kBoss || monster == kMvp) && card.groupIconId == 0) {
        if (CBitmapRes* mark = MonsterMark(monster))
            Resize(mark->width + textWidth, std::max(mark->height, textHeight));
    } else {
        Resize(textWidth, textHeight);
    }
    Invalidate();
}

void UINameBalloonText::SetSingleName(const std::string& text) {
    // Leaving early on the same first line saves measuring, resizing and repainting when the name
    // is set again and again.
    if (!lines.empty() && lines.front() == text) return;
    lines.assign(1, text);
    textWidth = std::max(32, WidestLine() + 8);
    // Equals the one-line height in SetNameCard: 12 + 8 is the same as (12 + 2) + 6.
    Resize(textWidth, NameHeight() + 8);
    Invalidate();
}

CBitmapRes* UINameBalloonText::LoadPicture(bool& emblem) const {
    emblem = false;
    if (pictureName.empty() || !Exists(pictureName)) return nullptr;
    CRes* res = CResMgr::GetInstance().GetByName(PicturePath(pictureName));
    // An emblem resource wraps its bitmap, so the inner image is returned and the flag tells
    // OnProcess what it came from. The pointer belongs to the resource and must not be freed.
    if (auto* picture = dynamic_cast<CEmblemRes*>(res)) {
        emblem = true;
        return &picture->image;
    }
    return IsPictureName(pictureName) ? dynamic_cast<CBitmapRes*>(res) : nullptr;
}

void UINameBalloonText::OnProcess() {
    UIBalloonText::OnProcess();
    bool emblem = false;
    // Still pictures fail the cast and cause no repaint. A gif needs a changed frame, and one that
    // is not an emblem must also be marked as animated.
    if (auto* gif = dynamic_cast<CGifRes*>(LoadPicture(emblem)))
        if (gif->frameChanged == 1 && (emblem || gif->animated)) Invalidate();
}

void UINameBalloonText::OnDraw() {
    ClearDC(kColourKey);
    int tx = 4;
    if (frameFlag == 1)
        if (CBitmapRes* frame = tal::ui::GetUiBitmap(std::string(kUiFolder) + "emblem_frame.bmp")) {
            DrawBitmap(2, (height - frame->height) / 2, frame, true);
            tx = frame->width + 4;
        }
    bool emblem = false;
    if (CBitmapRes* picture = LoadPicture(emblem)) {
        DrawBitmap(4, (height - kPictureSide) / 2, picture, true);
        // Without a frame the text moves from 4 to 32, which leaves 4 pixels after a picture 24
        // wide drawn at 4. With a frame, tx was already set from the frame's width.
        if (frameFlag == 0) tx += 28;
    } else if (CBitmapRes* mark = MonsterMark(monsterKind)) {
        DrawBitmap(0, 0, mark, true);
        tx += mark->width;
    }
    const NamePlateStyle style = Style();
    // Lines are style.height + 2 apart, the same step SetNameCard counts with: at height 12 they
    // start at 4, 18 and 32.
    for (size_t i = 0; i < lines.size(); ++i)
        DrawTextOutlined(tx, 4 + static_cast<int>(i) * (style.height + 2), lines[i].c_str(), 0, textColour,
                         secondColour, 0, style.height, style.bold, false);
}
