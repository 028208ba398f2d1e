/*
 * Paints simple character art from rectangles and discs and packs each part as a pair of sprite
 * and action files. A builder draws indexed images on a Canvas, pushes them in a fixed order, and
 * then describes motions whose clips name those images by position, so the drawing loops and the
 * index formulas must change together. Colours are palette slots, which lets a different palette
 * recolour the same images. The player parts and the IMF layers share one table of frame counts,
 * which keeps their actions and frames aligned. BuildSampleCharacters collects a chosen set of
 * parts under their resource paths.
 */
#include "CharacterSprites.h"

#include "ImfWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tal::tools {

namespace {

// Palette indices: 0 the colour key, 1..8 the hues, 9..16 their dark
// shades, 17..24 their light shades, then a few fixed colours.
constexpr uint8_t kHue = 1;
// The three shade blocks run in parallel, so one hue number addresses them all: hue 2 is slot 3,
// its dark shade 11 and its light shade 19. The blocks end at 24, and the fixed colours from 30 up
// are unaffected by a palette shift.
constexpr uint8_t kDark = 9;
constexpr uint8_t kLight = 17;
constexpr uint8_t kBlack = 30;
constexpr uint8_t kWhite = 31;
constexpr uint8_t kSkin = 32;
constexpr uint8_t kSteel = 33;
constexpr uint8_t kShadow = 34;

// The number of entries is tied to the modulo 8 used throughout and to the width of each shade
// block.
constexpr std::array<std::array<uint8_t, 3>, 8> kHues = {{
    {220, 60, 50}, {60, 160, 70}, {60, 90, 210}, {230, 190, 40},
    {170, 70, 190}, {40, 180, 190}, {230, 120, 40}, {130, 130, 130},
}};

// Rotates the hues through the slots: slot h takes entry (h + shift) % 8, so a shift of 3 puts the
// yellow 230, 190, 40 where red was. The shift must not be negative, or the index would wrap to a
// huge value.
Palette CharacterPaletteOf(int shift) {
    Palette p{};
    p[0] = 255, p[1] = 0, p[2] = 255;
    for (int h = 0; h < 8; ++h) {
        const auto& c = kHues[static_cast<size_t>((h + shift) % 8)];
        // Entries are four bytes apart and only the first three are set. Dark halves the channel
        // and light goes halfway to 255: 220 becomes 110 and 237, 60 becomes 30 and 157.
        for (int i = 0; i < 3; ++i) {
            p[static_cast<size_t>((kHue + h) * 4 + i)] = c[static_cast<size_t>(i)];
            p[static_cast<size_t>((kDark + h) * 4 + i)] = static_cast<uint8_t>(c[static_cast<size_t>(i)] / 2);
            p[static_cast<size_t>((kLight + h) * 4 + i)] =
                static_cast<uint8_t>(c[static_cast<size_t>(i)] + (255 - c[static_cast<size_t>(i)]) / 2);
        }
    }
    const std::pair<uint8_t, std::array<uint8_t, 3>> fixed[] = {
        {kBlack, {20, 20, 24}}, {kWhite, {250, 250, 250}}, {kSkin, {240, 200, 160}},
        {kSteel, {200, 210, 225}}, {kShadow, {30, 30, 30}}};
    for (const auto& [index, c] : fixed)
        for (int i = 0; i < 3; ++i) p[static_cast<size_t>(index * 4 + i)] = c[static_cast<size_t>(i)];
    return p;
}

// An image with helpers to paint rectangles and discs.
struct Canvas {
    // Starts filled with index 0, the colour key, so whatever is not painted stays see-through.
    Canvas(int w, int h) : image{} {
        image.width = static_cast<uint16_t>(w);
        image.height = static_cast<uint16_t>(h);
        image.indices.assign(static_cast<size_t>(w * h), 0);
    }
    // Clips to the image before writing, so parts may hang over an edge; a zero or negative size
    // paints nothing.
    void Rect(int x0, int y0, int w, int h, uint8_t c) {
        for (int y = std::max(y0, 0); y < std::min(y0 + h, static_cast<int>(image.height)); ++y)
            for (int x = std::max(x0, 0); x < std::min(x0 + w, static_cast<int>(image.width)); ++x)
                image.indices[static_cast<size_t>(y * image.width + x)] = c;
    }
    // The one-pixel border lies inside the given rectangle, so Rect and Frame with the same
    // numbers cover the same area.
    void Frame(int x0, int y0, int w, int h, uint8_t c) {
        Rect(x0, y0, w, 1, c);
        Rect(x0, y0 + h - 1, w, 1, c);
        Rect(x0, y0, 1, h, c);
        Rect(x0 + w - 1, y0, 1, h, c);
    }
    // The centre pixel counts, so the disc is 2r + 1 pixels wide, and a radius of 0 paints one
    // pixel. Clipping happens pixel by pixel.
    void Disc(int cx, int cy, int r, uint8_t c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= 0 && y >= 0 && x < image.width &&
                    y < image.height)
                    image.indices[static_cast<size_t>(y * image.width + x)] = c;
    }
    SprIndexedImage image;
};

// The step of a direction 0..7 on screen (x), as a facing marker offset.
constexpr int kFacingX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
// Directions 3 to 5 show the back. Direction 4 has the same zero offset in kFacingX as direction
// 0, so the offset alone cannot tell front from back.
bool FacesAway(int d) { return d >= 3 && d <= 5; }

// Frame counts of the 13 action groups of a player character.
constexpr int kPcGroupFrames[13] = {1, 4, 1, 2, 1, 2, 2, 2, 1, 2, kAttackFrames, kAttackFrames, 2};
// Frame counts of the monster's 5 groups: stand, walk, attack, hurt, dead.
constexpr int kMonsterGroupFrames[5] = {1, 4, kAttackFrames, 2, 1};

// The size must be that of the image the index names, since version 0x205 writes it with the clip.
// Colour, scale and angle keep their defaults.
ActClipSpec Clip(int x, int y, int sprite, int w, int h) {
    ActClipSpec c;
    c.x = x;
    c.y = y;
    c.spriteIndex = sprite;
    c.width = static_cast<uint32_t>(w);
    c.height = static_cast<uint32_t>(h);
    return c;
}

// The actions of a part: per group and direction, frames built by make.
template <typename Make>
ActFile Actions(const int* groupFrames, int groups, bool attackEvent, int attackGroup, Make make) {
    ActFile act;
    act.version = 0x205;
    // Actions are numbered group * 8 + direction, so 13 groups give 104 actions and group 10,
    // direction 3 is action 83.
    act.actions.resize(static_cast<size_t>(groups * 8));
    act.delays.assign(static_cast<size_t>(groups * 8), 4.0f);
    act.events = {"atk"};
    for (int g = 0; g < groups; ++g)
        for (int d = 0; d < 8; ++d) {
            auto& frames = act.actions[static_cast<size_t>(g * 8 + d)];
            for (int f = 0; f < groupFrames[g]; ++f) {
                ActMotionSpec motion = make(g, d, f);
                // A player has two attack groups, 10 and 11, and passing 10 marks both; the
                // monster passes 2 and gets just that one. Event id 0 is the position of "atk" in
                // the events list, and unmarked motions keep -1.
                if (attackEvent && (g == attackGroup || (attackGroup == 10 && g == 11)) && f == kAttackHitFrame)
                    motion.eventId = 0;
                frames.push_back(motion);
            }
        }
    return act;
}

CharacterPart Body(int hue) {
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    const uint8_t main = static_cast<uint8_t>(kHue + hue % 8), dark = static_cast<uint8_t>(kDark + hue % 8);
    // Images: direction x 4 walk phases.
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < 4; ++f) {
            Canvas c(kBodyWidth, kBodyHeight);
            c.Rect(3, 0, kBodyWidth - 6, 26, main);
            c.Frame(3, 0, kBodyWidth - 6, 26, dark);
            // The legs take turns being two pixels shorter: even phases draw them 14 and 12 long,
            // odd phases 12 and 14. Phases 2 and 3 thus repeat 0 and 1.
            const int step = f % 2 == 1 ? 2 : 0;
            c.Rect(6, 26, 5, 14 - step, dark);
            c.Rect(kBodyWidth - 11, 26, 5, 14 - (2 - step), dark);
            // A belt buckle shows the facing; a back has none but a stripe.
            if (FacesAway(d))
                c.Rect(kBodyWidth / 2 - 1, 2, 2, 22, dark);
            else
                c.Rect(kBodyWidth / 2 - 2 + kFacingX[d] * 5, 18, 4, 4, kWhite);
            spr.indexed.push_back(c.image);
        }
    ActFile act = Actions(kPcGroupFrames, 13, true, 10, [&](int g, int d, int f) {
        ActMotionSpec m;
        // Walking uses its four frames as phases, attacks alternate between the first two, and the
        // other groups stand still on phase 0 even when they have two frames. The phase must stay
        // below 4, or d * 4 + phase would reach the next direction's images.
        const int phase = g == 1 ? f : (g == 10 || g == 11) ? (f % 2) : 0;
        m.clips.push_back(Clip(-kBodyWidth / 2, -kBodyHeight, d * 4 + phase, kBodyWidth, kBodyHeight));
        // This point near the top of the body is where the head's own point at 0, 0 is meant to
        // meet it.
        m.attachPoints.push_back({0, -kBodyHeight + 2, 1});
        return m;
    });
    return {BuildSpr(spr), BuildAct(act)};
}

CharacterPart Head(int hue) {
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    const uint8_t hair = static_cast<uint8_t>(kDark + hue % 8);
    for (int d = 0; d < 8; ++d) {
        Canvas c(kHeadSize, kHeadSize);
        c.Disc(kHeadSize / 2, kHeadSize / 2, kHeadSize / 2 - 1, kSkin);
        if (FacesAway(d)) {
            // The hair disc is one pixel smaller in radius than the skin disc, which leaves a thin
            // rim of skin.
            c.Disc(kHeadSize / 2, kHeadSize / 2, kHeadSize / 2 - 2, hair);
        } else {
            c.Rect(2, 1, kHeadSize - 4, 5, hair);
            // Both eyes move three pixels towards the side the head faces; the lenses of the
            // middle headgear repeat this formula.
            const int eyeX = kHeadSize / 2 + kFacingX[d] * 3;
            c.Rect(eyeX - 4, 8, 2, 3, kBlack);
            c.Rect(eyeX + 2, 8, 2, 3, kBlack);
        }
        spr.indexed.push_back(c.image);
    }
    ActFile act = Actions(kPcGroupFrames, 13, false, -1, [&](int, int d, int) {
        ActMotionSpec m;
        // An empty clip with image -1 holds the first place; without it the head image would no
        // longer be the second clip.
        m.clips.push_back(ActClipSpec{});  // heads draw their second clip
        m.clips.push_back(Clip(-kHeadSize / 2, -kHeadSize, d, kHeadSize, kHeadSize));
        m.attachPoints.push_back({0, 0, 1});
        return m;
    });
    return {BuildSpr(spr), BuildAct(act)};
}

CharacterPart Headgear(int hue) {
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    Canvas c(kHeadSize + 4, 9);
    c.Rect(0, 6, kHeadSize + 4, 3, static_cast<uint8_t>(kDark + hue % 8));
    c.Rect(5, 0, kHeadSize - 6, 7, static_cast<uint8_t>(kHue + hue % 8));
    spr.indexed.push_back(c.image);
    ActFile act = Actions(kPcGroupFrames, 13, false, -1, [&](int, int, int) {
        ActMotionSpec m;
        // At -9 + 3 the crown stands above the head and the three brim rows cover the head's top
        // three. The four extra pixels of width stick out by two on either side.
        m.clips.push_back(Clip(-(kHeadSize + 4) / 2, -9 + 3, 0, kHeadSize + 4, 9));
        m.attachPoints.push_back({0, kHeadSize, 1});
        return m;
    });
    return {BuildSpr(spr), BuildAct(act)};
}

// The goods' own colour in the hue slots 0: main, dark and light shade.
Palette GoodsPalette(uint32_t rgb) {
    // Replaces only the first slot of each shade block, which is why PlacedHeadgear paints with
    // kHue, kDark and kLight and adds no hue. The colour is read from the high byte down: 0xFF8040
    // gives 255, 128, 64, dark 127, 64, 32 and light 255, 191, 159.
    Palette p = CharacterPaletteOf(0);
    for (int i = 0; i < 3; ++i) {
        const auto c = static_cast<uint8_t>(rgb >> (16 - 8 * i) & 0xFF);
        p[static_cast<size_t>(kHue * 4 + i)] = c;
        p[static_cast<size_t>(kDark * 4 + i)] = static_cast<uint8_t>(c / 2);
        p[static_cast<size_t>(kLight * 4 + i)] = static_cast<uint8_t>(c + (255 - c) / 2);
    }
    return p;
}

// A headgear lines up with the head through the attach points, so clip y
// here is the head's own pixel row.
CharacterPart PlacedHeadgear(HeadgearPlace place, uint32_t rgb) {
    SprFile spr;
    spr.palette = GoodsPalette(rgb);
    ActFile act;
    if (place == HeadgearPlace::Top) {
        // A crown with a light band over a brim.
        Canvas c(kHeadSize + 4, 10);
        c.Rect(0, 7, kHeadSize + 4, 3, kDark);
        c.Rect(5, 0, kHeadSize - 6, 8, kHue);
        c.Rect(5, 4, kHeadSize - 6, 2, kLight);
        spr.indexed.push_back(c.image);
        act = Actions(kPcGroupFrames, 13, false, -1, [&](int, int, int) {
            ActMotionSpec m;
            // The crown's top seven rows rise above the head and the brim lands on head rows 0 to
            // 2.
            m.clips.push_back(Clip(-(kHeadSize + 4) / 2, -10 + 3, 0, kHeadSize + 4, 10));
            m.attachPoints.push_back({0, kHeadSize, 1});
            return m;
        });
    } else if (place == HeadgearPlace::Middle) {
        // A band across the eyes with light lenses on them; from behind, its strap.
        for (int d = 0; d < 8; ++d) {
            // The lenses follow the facing, so this place needs one image per direction, while the
            // other two share a single image.
            Canvas c(kHeadSize, 5);
            if (FacesAway(d)) {
                c.Rect(1, 2, kHeadSize - 2, 1, kDark);
            } else {
                c.Rect(0, 0, kHeadSize, 5, kHue);
                c.Frame(0, 0, kHeadSize, 5, kDark);
                const int eyeX = kHeadSize / 2 + kFacingX[d] * 3;
                c.Rect(eyeX - 5, 1, 4, 3, kLight);
                c.Rect(eyeX + 1, 1, 4, 3, kLight);
            }
            spr.indexed.push_back(c.image);
        }
        act = Actions(kPcGroupFrames, 13, false, -1, [&](int, int d, int) {
            ActMotionSpec m;
            // Starting at head row 7 puts lens rows 1 to 3 on head rows 8 to 10, just where Head
            // paints the eyes. Across, a lens from eyeX - 5 to eyeX - 2 covers the eye at eyeX - 4
            // and eyeX - 3.
            m.clips.push_back(Clip(-kHeadSize / 2, 7, d, kHeadSize, 5));
            m.attachPoints.push_back({0, kHeadSize, 1});
            return m;
        });
    } else {
        // A wrap round the chin with a tail hanging on one side.
        Canvas c(kHeadSize, 10);
        c.Rect(1, 0, kHeadSize - 2, 5, kHue);
        c.Rect(1, 2, kHeadSize - 2, 1, kDark);
        c.Rect(kHeadSize - 6, 4, 4, 6, kHue);
        c.Frame(kHeadSize - 6, 4, 4, 6, kDark);
        spr.indexed.push_back(c.image);
        act = Actions(kPcGroupFrames, 13, false, -1, [&](int, int, int) {
            ActMotionSpec m;
            // The wrap covers head rows 14 to 18 and the tail runs from row 18 to 23. With one
            // image for all directions the tail stays on the same side of the screen.
            m.clips.push_back(Clip(-kHeadSize / 2, 14, 0, kHeadSize, 10));
            m.attachPoints.push_back({0, kHeadSize, 1});
            return m;
        });
    }
    return {BuildSpr(spr), BuildAct(act)};
}

CharacterPart Weapon(int hue) {
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    Canvas c(6, 30);
    c.Rect(2, 0, 2, 24, kSteel);
    // Painted after the blade, so the guard covers its last two rows; the grip begins right below
    // at row 24.
    c.Rect(0, 22, 6, 2, static_cast<uint8_t>(kHue + hue % 8));
    c.Rect(2, 24, 2, 6, kBlack);
    spr.indexed.push_back(c.image);
    ActFile act = Actions(kPcGroupFrames, 13, true, 10, [&](int, int d, int f) {
        ActMotionSpec m;
        // The weapon changes sides on screen when the back is shown, and Shield uses the opposite
        // signs, so the two stay on different sides.
        const int side = FacesAway(d) ? -1 : 1;
        // In an attack the weapon jumps up ten pixels on the very frame that carries the "atk"
        // event.
        const int lift = f == kAttackHitFrame ? 10 : 0;
        m.clips.push_back(Clip(side * (kBodyWidth / 2) - 3, -kBodyHeight + 4 - lift, 0, 6, 30));
        return m;
    });
    return {BuildSpr(spr), BuildAct(act)};
}

CharacterPart Shield(int hue) {
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    Canvas c(12, 16);
    c.Rect(0, 0, 12, 16, static_cast<uint8_t>(kLight + hue % 8));
    c.Frame(0, 0, 12, 16, kBlack);
    spr.indexed.push_back(c.image);
    ActFile act = Actions(kPcGroupFrames, 13, false, -1, [&](int, int d, int) {
        ActMotionSpec m;
        const int side = FacesAway(d) ? 1 : -1;
        m.clips.push_back(Clip(side * (kBodyWidth / 2) - 6, -kBodyHeight + 10, 0, 12, 16));
        return m;
    });
    return {BuildSpr(spr), BuildAct(act)};
}

CharacterPart Monster(int hue) {
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    const uint8_t main = static_cast<uint8_t>(kHue + hue % 8), light = static_cast<uint8_t>(kLight + hue % 8);
    for (int d = 0; d < 8; ++d)
        for (int f = 0; f < 2; ++f) {
            Canvas c(kMonsterWidth, kMonsterHeight);
            // The second image shrinks the disc from radius 13 to 12 around the same centre, which
            // gives a small pulse.
            c.Disc(kMonsterWidth / 2, kMonsterHeight - 13, 13 - f, main);
            c.Rect(4, kMonsterHeight - 6, kMonsterWidth - 8, 6, main);
            if (!FacesAway(d)) {
                const int eyeX = kMonsterWidth / 2 + kFacingX[d] * 5;
                c.Rect(eyeX - 6, 9, 4, 4, kWhite);
                c.Rect(eyeX + 2, 9, 4, 4, kWhite);
            } else {
                c.Disc(kMonsterWidth / 2, 8, 3, light);
            }
            spr.indexed.push_back(c.image);
        }
    ActFile act = Actions(kMonsterGroupFrames, 5, true, 2, [&](int g, int d, int f) {
        ActMotionSpec m;
        // Two images per direction, so the four walk frames play 0, 1, 0, 1. The hurt group has
        // two frames as well but holds the first image.
        m.clips.push_back(Clip(-kMonsterWidth / 2, -kMonsterHeight, d * 2 + (g == 1 || g == 2 ? f % 2 : 0),
                               kMonsterWidth, kMonsterHeight));
        return m;
    });
    return {BuildSpr(spr), BuildAct(act)};
}

CharacterPart Shadow() {
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    Canvas c(24, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x) {
            // The centre lies between pixels because both sizes are even, which keeps the ellipse
            // symmetric: columns 0 and 23 are both 11.5 away.
            const float dx = (x - 11.5f) / 12.0f, dy = (y - 3.5f) / 4.0f;
            if (dx * dx + dy * dy <= 1.0f) c.image.indices[static_cast<size_t>(y * 24 + x)] = kShadow;
        }
    spr.indexed.push_back(c.image);
    ActFile act;
    act.version = 0x205;
    ActMotionSpec m;
    ActClipSpec clip = Clip(-12, -4, 0, 24, 8);
    clip.colour[3] = 128;
    m.clips.push_back(clip);
    // One action with one motion. No delay is set, so BuildAct writes its default of 4.0.
    act.actions.push_back({m});
    return {BuildSpr(spr), BuildAct(act)};
}

// Digits drawn from a 3 x 5 pixel font, each pixel 2 x 2.
CharacterPart Digits() {
    static constexpr const char* kGlyphs[12] = {
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111",
        "101110100110101", "101111111101101"};
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    for (const char* glyph : kGlyphs) {
        Canvas c(8, 12);
        // The 15 characters are read row by row. Character 7 is column 1, row 2, and lands at (3,
        // 5). The glyph fills columns 1 to 6 and rows 1 to 10, leaving a margin of one pixel.
        for (int i = 0; i < 15; ++i)
            if (glyph[i] == '1') c.Rect(1 + (i % 3) * 2, 1 + (i / 3) * 2, 2, 2, kWhite);
        spr.indexed.push_back(c.image);
    }
    ActFile act;
    act.version = 0x205;
    act.actions.resize(1);
    for (int i = 0; i < 12; ++i) {
        ActMotionSpec m;
        // The frame number is the glyph number, so digit n is frame n; frames 10 and 11 hold two
        // extra shapes.
        m.clips.push_back(Clip(-4, -12, i, 8, 12));
        act.actions[0].push_back(m);
    }
    return {BuildSpr(spr), BuildAct(act)};
}

CharacterPart Icon(int hue) {
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    Canvas c(12, 12);
    c.Disc(6, 6, 5, static_cast<uint8_t>(kHue + hue % 8));
    c.Rect(5, 2, 2, 5, kWhite);
    c.Rect(5, 8, 2, 2, kWhite);
    spr.indexed.push_back(c.image);
    ActFile act;
    act.version = 0x205;
    act.actions.resize(80);
    for (auto& action : act.actions)
        for (int f = 0; f < 2; ++f) {
            ActMotionSpec m;
            // The second frame sits two pixels higher, so the icon bobs; all 80 actions play the
            // same pair.
            m.clips.push_back(Clip(-6, -12 - 2 * f, 0, 12, 12));
            action.push_back(m);
        }
    return {BuildSpr(spr), BuildAct(act)};
}

// An arrow whose tip is the hot spot, in the hue of the cursor type; the
// animated types pulse their fill over four frames.
CharacterPart Cursor() {
    constexpr int kSize = 16;
    SprFile spr;
    spr.palette = CharacterPaletteOf(0);
    for (int type = 0; type < kCursorActions; ++type)
        for (int f = 0; f < 4; ++f) {
            Canvas c(kSize, kSize);
            // Odd frames take the light shade. Type 0 is painted white instead, so its four frames
            // look the same, and types from 8 up reuse the hues.
            const uint8_t fill = static_cast<uint8_t>((f % 2 ? kLight : kHue) + type % 8);
            for (int y = 0; y < 12; ++y) c.Rect(0, y, y * 2 / 3 + 1, 1, kBlack);
            // The fill is two pixels narrower than the outline, which leaves a black edge on both
            // sides: row 10 is 7 wide outside and 5 inside. Row 2 comes out as width 0 and paints
            // nothing.
            for (int y = 2; y < 11; ++y) c.Rect(1, y, y * 2 / 3 - 1, 1, type == 0 ? kWhite : fill);
            c.Rect(3, 11, 3, 5, kBlack);
            c.Rect(4, 11, 1, 4, type == 0 ? kWhite : fill);
            spr.indexed.push_back(c.image);
        }
    ActFile act;
    act.version = 0x205;
    act.actions.resize(kCursorActions);
    for (int type = 0; type < kCursorActions; ++type)
        for (int f = 0; f < 4; ++f) {
            ActMotionSpec m;
            // Clips name the image centre: the top-left corner, the tip, lands on the origin.
            m.clips.push_back(Clip(kSize / 2, kSize / 2, type * 4 + f, kSize, kSize));
            act.actions[static_cast<size_t>(type)].push_back(m);
        }
    return {BuildSpr(spr), BuildAct(act)};
}

}  // namespace

CharacterPart BuildCharacterPart(CharacterPartKind kind, int hue) {
    // C++ keeps the sign of a remainder, so a second step is needed: -3 % 8 is -3, plus 8 is 5.
    // Without it a negative hue would select slots below its block.
    hue = ((hue % 8) + 8) % 8;
    switch (kind) {
        case CharacterPartKind::Body: return Body(hue);
        case CharacterPartKind::Head: return Head(hue);
        case CharacterPartKind::Headgear: return Headgear(hue);
        case CharacterPartKind::Weapon: return Weapon(hue);
        case CharacterPartKind::Shield: return Shield(hue);
        case CharacterPartKind::Monster: return Monster(hue);
        case CharacterPartKind::Shadow: return Shadow();
        case CharacterPartKind::Digits: return Digits();
        case CharacterPartKind::Icon: return Icon(hue);
        case CharacterPartKind::Cursor: return Cursor();
    }
    // Reached only by a value outside the listed kinds, and gives a part with both files empty.
    return {};
}

CharacterPart BuildHeadgearPart(HeadgearPlace place, uint32_t rgb) { return PlacedHeadgear(place, rgb); }

std::vector<uint8_t> BuildCharacterPalette(int hue) { return BuildPal(CharacterPaletteOf(((hue % 8) + 8) % 8)); }

// Lists frames for 104 actions, 13 groups of 8 directions, taking the group as action / 8. That is
// the reverse of the numbering in Actions, so the counts match the player's action files.
std::vector<uint8_t> BuildCharacterImf() {
    ImfFile imf;
    imf.layers.resize(2);
    for (int layer = 0; layer < 2; ++layer)
        for (int action = 0; action < 104; ++action) {
            const int frames = kPcGroupFrames[action / 8];
            ImfActionFrames list;
            for (int f = 0; f < frames; ++f) list.push_back({layer == 0 ? 1 : 0, 0, 0});
            imf.layers[static_cast<size_t>(layer)].push_back(list);
        }
    return BuildImf(imf);
}

// The returned names must match the file names in BuildSampleCharacters: "_frost_cap" and
// "_mirel_blade" are the endings of theirs, and "frost_blob" is the monster's whole name. Other
// ids raise a Lua error instead of returning nil, so the caller has to expect a failed call.
const char* CharacterScript() {
    return R"(
        function ReqAccName(n) if n == 5 then return "_frost_cap" end error("none") end
        function ReqWeaponName(n) if n == 1 then return "_mirel_blade" end error("none") end
        function ReqJobName(id) if id == 1002 then return "frost_blob" end error("none") end
        function GetLayerPriority(direction, kind, view) return kind end
        function IsItemUsingArrow(class) return false end
    )";
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildSampleCharacters() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    auto add = [&](const std::string& base, const CharacterPart& part) {
        files.emplace_back(base + ".spr", part.spr);
        files.emplace_back(base + ".act", part.act);
    };
    // The novice's bodies and two hair styles of each sex, a headgear, a
    // weapon and shield class, and a monster with an invented name.
    add("sprite/인간족/몸통/남/초보자_남", BuildCharacterPart(CharacterPartKind::Body, 2));
    add("sprite/인간족/몸통/여/초보자_여", BuildCharacterPart(CharacterPartKind::Body, 4));
    add("sprite/인간족/머리통/남/2_남", BuildCharacterPart(CharacterPartKind::Head, 6));
    add("sprite/인간족/머리통/여/4_여", BuildCharacterPart(CharacterPartKind::Head, 1));
    add("sprite/악세사리/남/남_frost_cap", BuildCharacterPart(CharacterPartKind::Headgear, 3));
    add("sprite/악세사리/여/여_frost_cap", BuildCharacterPart(CharacterPartKind::Headgear, 5));
    add("sprite/인간족/초보자/초보자_남_mirel_blade", BuildCharacterPart(CharacterPartKind::Weapon, 0));
    add("sprite/인간족/초보자/초보자_여_mirel_blade", BuildCharacterPart(CharacterPartKind::Weapon, 0));
    add("sprite/몬스터/frost_blob", BuildCharacterPart(CharacterPartKind::Monster, 5));
    add("sprite/shadow", BuildCharacterPart(CharacterPartKind::Shadow, 0));
    add("sprite/이팩트/숫자", BuildCharacterPart(CharacterPartKind::Digits, 0));
    add("sprite/이팩트/msg", BuildCharacterPart(CharacterPartKind::Icon, 3));
    add("sprite/이팩트/emotion", BuildCharacterPart(CharacterPartKind::Icon, 6));
    files.emplace_back("imf/초보자_남.imf", BuildCharacterImf());
    files.emplace_back("imf/초보자_여.imf", BuildCharacterImf());
    // The male body is painted with hue 2, slot 3. A shift of 3 puts entry (2 + 3) % 8 = 5 there,
    // so this palette turns the clothes from blue to teal without another sprite.
    files.emplace_back("palette/몸/초보자_남_1.pal", BuildCharacterPalette(3));
    return files;
}

}  // namespace tal::tools
