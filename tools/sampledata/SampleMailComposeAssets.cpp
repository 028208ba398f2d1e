/*
 * Draws the letter windows' pictures: the paper, the coin, the slot shadows and a few framed
 * boxes. AddSampleMailComposeAssets adds the complete compose set, and AddSampleMailboxPictures
 * adds just the part that the mailbox also uses. Both write BMP bytes into the caller's map by
 * name, replacing entries that are already there.
 */
#include "SampleMailComposeAssets.h"

#include "SampleMap.h"
#include "SampleSharedPictures.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/basic_interface/tadexsystem/renewal/"
const std::string kComposeUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/"
    "basic_interface/tadexsystem/renewal/";
// Fills the pixels outside the shadow's ellipse and the coin's circle.
constexpr uint32_t kComposeKey = 0xFF00FF;

// True on the outermost ring of pixels of a w x h picture.
bool ComposeEdge(int x, int y, int w, int h) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; }

// The letter paper: a title strip, the address block, the body frame, the
// attachment tray and the money and send row.
std::vector<uint8_t> ComposeBackdrop() {
    // The first match wins, so the frame must be tested before the title strip and the lower row,
    // which both reach the sides. Pixels between the blocks fall through to the paper colour.
    return EncodeBmp24(300, 400, [](int x, int y) -> uint32_t {
        if (ComposeEdge(x, y, 300, 400)) return 0x5A6A8A;
        if (y < 17) return 0x7A8AB0;
        if (x >= 4 && x <= 295 && y >= 20 && y <= 70) return 0xF4F0E6;
        if (x >= 11 && x <= 287 && y >= 77 && y <= 290) return 0xA8B8DC;
        if (x >= 10 && x <= 195 && y >= 300 && y <= 338) return 0xE2DCCC;
        if (y >= 340) return 0xECE6D6;
        return 0xF8F4EA;
    });
}

std::vector<uint8_t> ComposePlain(int w, int h, uint32_t face, uint32_t edge) {
    // Needs no stated return type, as both colours are already uint32_t; a bare number in one
    // branch could change that.
    return EncodeBmp24(w, h, [=](int x, int y) { return ComposeEdge(x, y, w, h) ? edge : face; });
}

// A slot's shadow: an ellipse under the icon, lit when the slot holds an item.
std::vector<uint8_t> ComposeShadow(uint32_t face) {
    return EncodeBmp24(32, 16, [=](int x, int y) -> uint32_t {
        const int dx = x - 16, dy = y - 8;
        // 196 is 14 squared, and the factor 4 halves the height: the ellipse reaches 14 pixels to
        // each side and 7 up and down, filling columns 2 to 30 and rows 1 to 15.
        return dx * dx + dy * dy * 4 <= 196 ? face : kComposeKey;
    });
}

// The florin coin.
std::vector<uint8_t> ComposeCoin() {
    return EncodeBmp24(14, 14, [](int x, int y) -> uint32_t {
        const int dx = x - 7, dy = y - 7;
        const int d = dx * dx + dy * dy;
        // The coin's radius is 6 and its rim starts at 5: an offset of (3, 4) gives 25 and is rim,
        // (3, 3) gives 18 and is gold.
        return d <= 36 ? (d >= 25 ? 0x8A6A10 : 0xE8C040) : kComposeKey;
    });
}

}  // namespace

void AddSampleMailComposeAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // Makes the compose set complete by itself, whether or not the mailbox set is added as well.
    AddSampleMailboxPictures(files);
    files[kComposeUi + "bg_id_balloon.bmp"] = ComposePlain(132, 44, 0xFFF6E0, 0xC8A878);
    files[kComposeUi + "btn_confirm_id_empty_out.bmp"] = ComposePlain(46, 18, 0xE4E4E4, 0x8A8A8A);
    files[kComposeUi + "btn_confirm_id_empty_over.bmp"] = ComposePlain(46, 18, 0xF2F2F2, 0x6A6A6A);
    files[kComposeUi + "btn_confirm_id_empty_press.bmp"] = ComposePlain(46, 18, 0xCFCFCF, 0x5A5A5A);
    files[kComposeUi + "bg_weight.bmp"] = ComposePlain(92, 26, 0xEFEFEF, 0xB0B0B0);
    files[kComposeUi + "bg_tax.bmp"] = ComposePlain(110, 20, 0xF4ECD8, 0xB8A070);
}

// Repeating this call is harmless: the same four names get the same pixels again.
void AddSampleMailboxPictures(SharedPictureFiles& files) {
    files[kComposeUi + "bg_tadex_read.bmp"] = ComposeBackdrop();
    files[kComposeUi + "icon_florin.bmp"] = ComposeCoin();
    // The two shadows differ only in colour, so the slot's outline stays put when its state
    // changes.
    files[kComposeUi + "shadow_item_off.bmp"] = ComposeShadow(0xC8C0B0);
    files[kComposeUi + "shadow_item_on.bmp"] = ComposeShadow(0x98B8E8);
}

}  // namespace tal::tools
