#pragma once
// What the synthesis and upgrade boxes share: their requests, the close
// notice, the values their Lua tables may hold, names of candidate stacks,
// the notice line and the bitmap buttons.
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIFrameWnd;
class UIWindow;
struct ItemInfo;

namespace tal::itembox {

constexpr uint16_t kMakeRequest = 0x0A4F;
constexpr uint16_t kBoxClosed = 0x0A70;
constexpr uint16_t kUpgradeRequest = 0x0AB6;
constexpr uint16_t kUpgradeBoxClosed = 0x0AB5;

constexpr int kCloseControl = 186;
constexpr int kMakeControl = 488;
constexpr int kMoveControl = 490;
constexpr int kUpgradeControl = 494;
constexpr int kMsgNotice = 111;
constexpr int kMsgTakeOut = 104;
constexpr int kMsgPut = 31;
constexpr int kMsgLayout = 87;
constexpr int kMsgRebuild = 23;
constexpr int kMsgRowSelected = 6;
constexpr uint32_t kNoticeDuration = 3000;
constexpr int kMaxStacks = 10;
constexpr int kRowWidth = 136;
constexpr int kRowHeight = 30;
constexpr int kListX = 241, kListY = 17, kListWidth = 150, kListHeight = 204;
constexpr int kDragContents = 26;
constexpr int kDragCandidate = 27;
constexpr int kEndDragMsg = 18;
constexpr uint32_t kListColour = 0xFFF7F7;

// The bounds a box table's values must keep; anything else is refused.
constexpr int kMaxRefine = 20;
constexpr int kMaxAmount = 30000;
constexpr int kMaxNeedCount = 100;
constexpr int kMaxOptionCount = 5;

// Byte-exact requests: the make request holds (inventory index, amount) of
// each stack in put order, both cut to 16 bits.
std::vector<uint8_t> BuildMakeRequest(uint32_t boxItemId, const std::vector<ItemInfo>& contents);
std::vector<uint8_t> BuildUpgradeRequest(uint32_t boxItemId, int32_t inventoryIndex);
std::vector<uint8_t> BuildCloseNotice(uint16_t packetId);

// Through the game-server connection.
void SendToServer(const std::vector<uint8_t>& packet);
// Only while the connection is up: a box closed by shut-down or after the
// connection dropped has nobody to tell. True when it was sent.
bool SendCloseNoticeWhileConnected(uint16_t packetId);

// A value read from a box table: the value when it lies in [low, high],
// else nothing (refused, and logged once per table, key and value kind).
bool AcceptTableValue(const char* table, const char* key, double value, int low, int high, int& out);

// The item's display name, cut to 259 bytes.
std::string DisplayName(UIFrameWnd* window, const ItemInfo& item);
// The name shown for a candidate: the display name (259 bytes at most), and
// for an identified item with random options the name with the option count.
std::string CandidateName(UIFrameWnd* window, const ItemInfo& item);

// True when the item is equipment with card slots and one of them is filled.
bool HasInsertedCard(const ItemInfo& item);

// A button of four state bitmaps from the box folder ("<stem>_out.bmp",
// "_over", "_press", "_dis"), sized to them and placed at (x, y).
UIBitmapButton* MakeBoxButton(UIWindow& parent, const char* stem, int controlId, int x, int y);
void SetButtonDisabled(UIWindow& window, UIBitmapButton* button, bool disabled);

// The path of a bitmap of the box folder.
std::string BoxBitmap(const char* name);

// The notice line both boxes show for three seconds.
struct BoxNotice {
    std::string text;
    uint32_t start = 0;
    void Set(const char* newText, uint32_t now);
    bool Showing(uint32_t now) const { return start != 0 && now < start + kNoticeDuration; }
    // Empties the text once its time is over.
    void Expire(uint32_t now);
    void Draw(UIWindow& window, uint32_t now) const;
};

// Sends the box message 111 with a message-table text.
void SendNotice(UIWindow* box, const std::string& text);

// A candidate row: the list colour, the selection mark, the icon (greyed
// when unusable) and the name cut to 100 pixels with a shadow.
void DrawCandidateRow(UIFrameWnd& row, const ItemInfo& item, bool selected, bool unusable);
// The text in a balloon over the window point (x, y).
void ShowBalloonAt(UIWindow& window, const std::string& text, int x, int y);
inline void ShowRowBalloon(UIWindow& row, const std::string& text) { ShowBalloonAt(row, text, 0, -20); }

// Starts an item drag through the game mode; none while a replay plays.
void BeginBoxDrag(int kind, const ItemInfo& item, int count);

// The game mode ends every drag a box or its list received.
void EndDrag();

}  // namespace tal::itembox
