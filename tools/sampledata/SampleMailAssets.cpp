/*
 * Paints the mailbox window's pictures pixel by pixel and stores them as BMP bytes under their
 * archive names. AddSampleMailAssets is the way in; small helpers draw the repeated shapes (framed
 * boxes, badges, envelopes, three-state buttons), and one-off pictures are drawn in place.
 * Pictures needed by the compose window as well come from AddSampleMailboxPictures. Entries are
 * assigned by name, so a picture already in the map under the same name is replaced.
 */
#include "SampleMailAssets.h"

#include "SampleMap.h"
#include "SampleSharedPictures.h"

#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/basic_interface/tadexsystem/renewal/"
const std::string kMailUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/"
    "basic_interface/tadexsystem/renewal/";
// Magenta fills what lies outside the badge's circle, so no face or mark colour may have this
// value.
constexpr uint32_t kMailKey = 0xFF00FF;

// A flat box with a one-pixel frame, used for buttons, checkboxes and the item icon.
std::vector<uint8_t> MailBox(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : face;
    });
}

// A round badge of the colour, keyed around it.
std::vector<uint8_t> MailBadge(int size, uint32_t face, uint32_t mark) {
    return EncodeBmp24(size, size, [=](int x, int y) -> uint32_t {
        // For size 64 the centre is 32, so dx runs from -32 to 31 and the circle touches the left
        // and top edges but stops a pixel short of the others.
        const int c = size / 2, dx = x - c, dy = y - c;
        if (dx * dx + dy * dy > c * c) return kMailKey;
        // The mark is a plus three pixels thick. The circle test above comes first and cuts off
        // its ends.
        return std::abs(dx) <= 1 || std::abs(dy) <= 1 ? mark : face;
    });
}

// An envelope: open (read), closed (received) or with a return arrow.
std::vector<uint8_t> MailEnvelope(uint32_t face, int kind) {
    return EncodeBmp24(24, 18, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 23 || y == 17) return 0x5A4632;
        // The flap is a line falling or rising 8 rows over 12 columns. At x = 6 both shapes are at
        // row 4; at x = 12, kind 0 is at row 8 and the other kinds at row 0.
        const bool flap = kind == 0 ? y == 8 - std::abs(x - 12) * 8 / 12 : y == std::abs(x - 12) * 8 / 12;
        if (flap) return 0x5A4632;
        // Rows 11 to 13 lie below the flap, which ends at row 8, so the bar never cuts into it.
        if (kind == 2 && y >= 11 && y <= 13 && x >= 4 && x <= 12) return 0xC04020;
        return face;
    });
}

void MailStateButton(std::map<std::string, std::vector<uint8_t>>& files, const std::string& stem, int w, int h,
                 uint32_t face) {
    // The order must match the suffixes below: plain, shifted up for hover, shifted down for
    // pressed.
    const uint32_t faces[3] = {face, ShiftRgb(face, 0x10), ShiftRgb(face, -0x20)};
    const char* suffixes[3] = {"_out.bmp", "_over.bmp", "_press.bmp"};
    for (int i = 0; i < 3; ++i) files[kMailUi + stem + suffixes[i]] = MailBox(w, h, faces[i], 0x3A2A1A);
}

}  // namespace

void AddSampleMailAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The mailbox: a title band, the search strip, the tab row and six rows.
    files[kMailUi + "bg_tadex_list.bmp"] = EncodeBmp24(309, 416, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 308 || y == 415) return 0x4A3A2A;
        if (y < 17) return 0x6A5038;
        if (y >= 60 && y < 86) return 0xE8DCC8;
        // Each row is 43 pixels of paper and a one-pixel divider. The dividers fall at y = 161,
        // 205 and so on to 381, which closes the sixth row; two more paper lines follow before the
        // band ends at 383.
        if (y >= 118 && y < 384) return (y - 118) % 44 == 43 ? 0xC8B89C : 0xFBF6EC;
        return 0xEFE4D0;
    });
    // The compose set calls this too. Both write the same pictures to the same names, so the order
    // of the two doesn't matter.
    AddSampleMailboxPictures(files);
    files[kMailUi + "img_notice.bmp"] = MailBadge(64, 0xE0B060, 0x806030);
    MailStateButton(files, "btn_listtab_empty", 66, 20, 0x8C6A4A);
    MailStateButton(files, "btn_refresh", 22, 22, 0x5A8A5A);
    MailStateButton(files, "btn_write", 26, 26, 0x5A6A9A);
    MailStateButton(files, "btn_prev", 20, 20, 0x7A7A7A);
    MailStateButton(files, "btn_next", 20, 20, 0x7A7A7A);
    MailStateButton(files, "btn_search", 36, 18, 0x6A6A8A);
    MailStateButton(files, "btn_receive", 40, 22, 0x4A8A6A);
    files[kMailUi + "checkbox_on.bmp"] = MailBox(14, 14, 0x40A040, 0x203020);
    files[kMailUi + "checkbox_off.bmp"] = MailBox(14, 14, 0xFFFFFF, 0x203020);
    files[kMailUi + "checkbox_search_on.bmp"] = MailBox(11, 11, 0x40A040, 0x203020);
    files[kMailUi + "checkbox_search_off.bmp"] = MailBox(11, 11, 0xFFFFFF, 0x203020);
    // The kinds are 1 for received, 0 for read and 2 for returned.
    files[kMailUi + "icon_status_mail_received.bmp"] = MailEnvelope(0xF0D890, 1);
    files[kMailUi + "icon_status_mail_read.bmp"] = MailEnvelope(0xD8D8D8, 0);
    files[kMailUi + "icon_status_mail_returned.bmp"] = MailEnvelope(0xE8C0B0, 2);
    files[kMailUi + "icon_item.bmp"] = MailBox(16, 16, 0x8A6AB0, 0x4A3A60);
    // Four 8 x 8 blocks in a checker pattern, gold for the money and the violet of icon_item.bmp
    // for the item.
    files[kMailUi + "icon_florin_n_item.bmp"] = EncodeBmp24(16, 16, [](int x, int y) -> uint32_t {
        return x < 8 ? (y < 8 ? 0xE0B030 : 0x8A6AB0) : (y < 8 ? 0x8A6AB0 : 0xE0B030);
    });
    // The arrow widens downwards: one pixel in row 0, three in row 1 and all five from row 2. The
    // one below mirrors it with 4 - y.
    files[kMailUi + "scrollbar_arrow_upper.bmp"] = EncodeBmp24(5, 5, [](int x, int y) -> uint32_t {
        return std::abs(x - 2) <= y ? 0x9A9A9A : 0xFFFFFF;
    });
    files[kMailUi + "scrollbar_arrow_down.bmp"] = EncodeBmp24(5, 5, [](int x, int y) -> uint32_t {
        return std::abs(x - 2) <= 4 - y ? 0x9A9A9A : 0xFFFFFF;
    });
}

}  // namespace tal::tools
