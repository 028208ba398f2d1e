#pragma once
// What the cash shop's windows share: their picture folder, the buttons
// made from its pictures, the message boxes and the drag kinds.
#include <cstdint>
#include <string>

class UIBitmapButton;
class UIBmpTextButton;
class UIWindow;
struct ItemInfo;

namespace tal::cashshop {

// "유저인터페이스\cashshop\"
std::string ShopPicture(const std::string& name);
// "유저인터페이스\collection\<resource name>.bmp"
std::string GoodsPicture(const ItemInfo& item);

// A button of the shop's pictures for normal, hover and pressed, the size of
// the largest, placed at (bx, by) and added to parent.
UIBitmapButton* MakeButton(UIWindow& parent, int id, int bx, int by, const char* normal, const char* hover,
                           const char* pressed);
UIBmpTextButton* MakeTextButton(UIWindow& parent, int id, int bx, int by, const char* normal, const char* pressed,
                                const std::string& caption);

// Boxes titled "메시지", 280 x 120: OK, or yes/no answering true for yes.
void OkBox(const std::string& text);
bool YesNoBox(const std::string& text);

inline constexpr int kCartDrag = 4;   // a cart entry dragged out
inline constexpr int kGoodsDrag = 6;  // a goods cell dragged
inline constexpr int kExchangeWindowId = 31;
inline constexpr int kCountWindowId = 15;
inline constexpr int kItemInfoWindowId = 12;
inline constexpr int kMsgItemInfo = 24;
inline constexpr int kMsgEndDrag = 18;

// Opens the item description for the item.
void ShowGoodsInfo(const ItemInfo& item);

}  // namespace tal::cashshop
