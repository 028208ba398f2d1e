#pragma once
// What the storage window and its category and search windows do alike with
// the mouse and with drops: drag a storage item out, show its balloon, hand
// it to the inventory or the cart, and take stacks from the inventory and
// the cart.
#include "script/ItemInfo.h"

class UIWindow;
struct UIDragRecord;

namespace tal::storage {

inline constexpr int kStorageWindowId = 33;
inline constexpr int kSearchWindowId = 153;
inline constexpr int kDragStorage = 6;
inline constexpr int kDragInventory = 1;
inline constexpr int kDragCart = 9;
// Game-mode requests.
inline constexpr int kToStorage = 55;
inline constexpr int kToInventory = 56;
inline constexpr int kCloseStorage = 57;
inline constexpr int kStorageToCart = 78;
inline constexpr int kCartToStorage = 79;
inline constexpr int kCancelDrag = 18;
inline constexpr int kCountModeStorage = 7;
// Window messages of the storage windows.
inline constexpr int kMsgLayout = 34;
inline constexpr int kMsgDrop = 38;
inline constexpr int kMsgCombo = 39;
inline constexpr int kMsgCounts = 55;
inline constexpr int kMsgReplay = 123;
inline constexpr int kMsgStorageOrder = 231;
inline constexpr int kMsgResort = 349;
inline constexpr int kMsgSearch = 350;
inline constexpr int kBarTop = 14;

// Starts dragging the storage copy of the item (not while a replay plays or
// the stack is held by a pending move).
void BeginStorageDrag(const ItemInfo& item);
// The item's name balloon at a window-local cell corner.
void ShowStorageBalloon(UIWindow& window, const ItemInfo& item, int cellX, int cellY);
// Right click: the item description, or with Alt the stack to the open
// inventory or cart.
void StorageRightClick(const ItemInfo& item);
// A drop on a storage window: refused in a trade and from other sources
// than the inventory and the cart; one piece moves at once, a stack asks the
// count window, whose answer goes to countTarget as message 38.
void TakeStorageDrop(UIWindow& self, UIWindow& countTarget);
// Message 38: the counted drop becomes a request.
void CompleteStorageDrop();

}  // namespace tal::storage
