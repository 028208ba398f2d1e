/*
 * Draws the party windows' pictures with small per-pixel painters and files each under its path in
 * the caller's map. The 24-bit painters for shapes fill the area around them with the key colour,
 * as such a picture has no alpha; the mini backgrounds are 32-bit instead. Entries assigned here
 * replace what the map held, but a plain job icon is added only where none exists, so the shared
 * icons must go in first.
 */
#include "SamplePartyAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kPartyUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kPartyKey = 0xFF00FF;

// A translucent dark plate with a lighter rim: laid three times for an
// online member, once for an offline one.
std::vector<uint8_t> PartyMiniBackground(int w, int h) {
    return EncodeTga32(w, h, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0x90A0B8D0;
        // The top byte is the alpha, 0x50 or about 31 percent. Three layers let 0.69 x 0.69 x 0.69
        // of the scene through, so together they cover about 68 percent.
        return 0x50283848;
    });
}

// A 24 x 24 job badge: a shield in the job's colour, greyed and crossed when fallen.
std::vector<uint8_t> PartyJobIcon(int job, bool fallen) {
    const uint32_t colours[] = {0x6A8CB8, 0xB86A4A, 0x4A9A6A, 0x9A6AB8, 0xB8A04A};
    // The unsigned cast keeps the index in range even for a negative job. Jobs five apart share a
    // colour: 4046 gives 1, the same as job 1.
    const uint32_t face = fallen ? 0x7A7A7A : colours[static_cast<unsigned>(job) % 5];
    return EncodeBmp24(24, 24, [=](int x, int y) -> uint32_t {
        const int dx = x - 12;
        // The limit shrinks with each row, which draws the shield's curve: 9 pixels either side of
        // the middle at row 3, but 2 at row 21.
        const bool inside = y >= 3 && y <= 21 && dx * dx <= (22 - y) * 5;
        if (!inside) return kPartyKey;
        // These are the square's two diagonals. Tested after the shape and before the outline, the
        // cross stays within the shield yet runs over its rim.
        if (fallen && (x - y == 0 || x + y == 23)) return 0x202020;
        // The margin of 8 works on squared distances. At row 12 the limit is 50, so only a
        // distance of 7 (49) counts as outline.
        return y == 3 || dx * dx >= (22 - y) * 5 - 8 ? 0x2A2A3A : face;
    });
}

std::vector<uint8_t> PartyCrown() {
    return EncodeBmp24(14, 9, [](int x, int y) -> uint32_t {
        // Three spikes, the middle one two pixels wide, stand on a solid band from row 4 down.
        const bool spike = (x == 1 || x == 6 || x == 7 || x == 12) && y <= 3;
        return spike || y >= 4 ? 0x40C0F0 : kPartyKey;
    });
}

std::vector<uint8_t> PartyMark(uint32_t face) {
    return EncodeBmp24(11, 11, [=](int x, int y) -> uint32_t {
        const int dx = x - 5, dy = y - 5;
        return dx * dx + dy * dy <= 20 ? face : kPartyKey;
    });
}

std::vector<uint8_t> PartyPlate(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : face;
    });
}

// A plate with a label of up to three letters (the list's buttons name what they do).
std::vector<uint8_t> PartyLabelledPlate(int w, int h, uint32_t face, uint32_t edge, const std::string& label) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        // The rim is tested first, so a label that is too wide cannot break it.
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return edge;
        return SampleLabelPixel(label, w, h, x, y) ? 0xF8F4EC : face;
    });
}

}  // namespace

void AddSamplePartyAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string party = kPartyUi + "renewalparty/";
    files[party + "img_partymini_bg.tga"] = PartyMiniBackground(174, 52);
    files[party + "img_partymini_bg_mini.tga"] = PartyMiniBackground(101, 52);
    files[party + "img_partymini_bg_maxmini.tga"] = PartyMiniBackground(64, 52);
    // This must run before the loop below, whose emplace keeps an icon already present.
    AddSampleJobIcons(files);
    for (int job : kSamplePartyJobs) {
        // The shared icons first; the jobs they lack get the party's own.
        files.emplace(party + "icon_jobs_" + std::to_string(job) + ".bmp", PartyJobIcon(job, false));
        files[party + "icon_jobs_" + std::to_string(job) + "_die.bmp"] = PartyJobIcon(job, true);
    }
    files[party + "ico_partyCrown.bmp"] = PartyCrown();
    files[party + "icon_party_on.bmp"] = PartyMark(0x50C050);
    files[party + "icon_party_me.bmp"] = PartyMark(0xE0A040);
    files[party + "icon_party_off.bmp"] = PartyMark(0x808080);
    files[party + "bg_partymember.bmp"] = PartyPlate(40, 16, 0x5A6A8C, 0x3A4A6C);
    files[party + "img_friend1.bmp"] = PartyPlate(110, 120, 0xE8E0D0, 0xD0C8B8);
    files[party + "img_friend2.bmp"] = PartyPlate(160, 70, 0xE8E0D0, 0xD0C8B8);
    for (const char* state : {"out", "over", "press"})
        files[party + "btn_titlebar_maximum_" + state + ".bmp"] = PartyPlate(11, 11, 0xC8C8C8, 0x505050);
    const std::string basic = kPartyUi + "basic_interface/";
    const uint32_t faces[] = {0x8C6A5A, 0x5A8C6A, 0x7A7A7A, 0x6A5A8C, 0x8C5A5A,
                              0x5A7A8C, 0x8C8C5A, 0x5A8C8C, 0x8C5A8C, 0x6A8C5A};
    // Board, whisper, information, settings, expel, unlock, lock, new party, leave, invite.
    const char* labels[] = {"BRD", "MSG", "INF", "SET", "EXP", "UNL", "LCK", "NEW", "OUT", "INV"};
    for (int i = 0; i < 10; ++i) {
        // The zero is part of the fixed text, so the tenth button's stem ends in "010", not "10".
        const std::string stem = basic + "mesbtn_0" + std::to_string(i + 1);
        files[stem + ".bmp"] = PartyLabelledPlate(24, 20, faces[i], 0x303030, labels[i]);
        files[stem + "_a.bmp"] = PartyLabelledPlate(24, 20, ShiftRgb(faces[i], 0x10), 0x303030, labels[i]);
        // A plain subtraction works only while every channel is at least 0x10, or it would borrow
        // from its neighbour: 0x8C6A5A becomes 0x7C5A4A. The lowest channel in the table is 0x5A.
        files[stem + "_b.bmp"] = PartyLabelledPlate(24, 20, faces[i] - 0x101010, 0x303030, labels[i]);
        files[stem + "_disable.bmp"] = PartyLabelledPlate(24, 20, 0xA0A0A0, 0x707070, labels[i]);
    }
    for (const char* suffix : {".bmp", "_a.bmp", "_b.bmp"})
        files[basic + "mesbtn_partymaster_01" + suffix] = PartyPlate(24, 20, 0x4A6AB8, 0x303030);
    files[basic + "mesbtn_left.bmp"] = PartyPlate(7, 24, 0xB8B0A0, 0x908878);
    // The edge equals the face here, so copies laid side by side show no line between them.
    files[basic + "mesbtn_mid.bmp"] = PartyPlate(7, 24, 0xC8C0B0, 0xC8C0B0);
    files[basic + "mesbtn_right.bmp"] = PartyPlate(7, 24, 0xB8B0A0, 0x908878);
    AddSampleOnlineMarks(files);
}

void AddSampleOnlineMarks(SharedPictureFiles& files) {
    const std::string basic = kPartyUi + "basic_interface/";
    files[basic + "grp_online.bmp"] = PartyMark(0x50C050);
    files[basic + "grp_offline.bmp"] = PartyMark(0x909090);
}

}  // namespace tal::tools
