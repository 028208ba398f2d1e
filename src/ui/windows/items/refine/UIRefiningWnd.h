#pragma once
// Window 295: the server-driven refine. The player places one inventory
// item, the server answers with the materials that refine it (chance and
// florin each) and how many pieces of the extra material go with it; a
// result plays a short animation and then offers "return" and "again".
// Every decision is the server's: the window shows the lists, checks florin
// and counts before it asks, and keeps the animation.
#include "ui/controls/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <span>
#include <vector>

class UIRefining_BtnAgain;
class UIRefining_BtnRefining;
class UIRefining_BtnReturn;
class UIRefining_Notice;

// One material as the server offers it, 9 bytes on the wire.
struct RefineMaterial {
    static constexpr int kSize = 9;
    uint32_t itemId = 0;
    uint8_t chance = 0;  // percent
    int32_t cost = 0;    // florin
};

class UIRefiningWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 295;
    static constexpr int kMaterialSize = RefineMaterial::kSize;
    static constexpr int32_t kExtraItemId = 6635;
    static constexpr int kNoResult = 7;
    static constexpr uint16_t kPlaceRequest = 0x0AA1;
    static constexpr uint16_t kRefineRequest = 0x0AA3;
    static constexpr uint16_t kCloseRequest = 0x0AA4;
    static constexpr int kRefineControl = 169;
    static constexpr int kBottomCloseControl = 170;
    static constexpr int kTitleCloseControl = 186;
    static constexpr int kReturnControl = 504;
    static constexpr int kAgainControl = 505;
    static constexpr int kMsgOffer = 23;
    static constexpr int kFrameDelayMs = 100;

    enum RefineState { kWaiting = 0, kReady = 1, kProcess = 2, kSuccess = 3, kFail = 4, kFailKeep = 5, kFailOther = 6 };

    UIRefiningWnd();
    ~UIRefiningWnd() override;

    void DragAndDrop(int x, int y, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int, int) override {}
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The materials packet's SetMaterials.
    void SetMaterialList(int itemIndex, const std::vector<RefineMaterial>& list, int extraCount);
    void SetState(int newState, int pendingResult);
    void Reset();
    void ApplyResult();

    // The material column under a point, -1 for none.
    static int SlotAt(int x, int y);
    // The records of a material-list packet's tail; a partial record is left out.
    static std::vector<RefineMaterial> ReadMaterials(std::span<const uint8_t> records);
    static std::vector<uint8_t> BuildPlaceRequest(int itemIndex);
    static std::vector<uint8_t> BuildRefineRequest(int itemIndex, uint32_t materialId, bool withExtra);
    static std::vector<uint8_t> BuildCloseRequest();
    // The frames of each state's animation.
    static int FrameCount(int state);

    bool HasItem() const { return placed.index != 0; }
    bool HasSelection() const { return selection >= 0 && selection < static_cast<int>(materials.size()); }

    UIRefining_BtnRefining* refineButton = nullptr;
    UIRefining_BtnReturn* returnButton = nullptr;
    UIRefining_BtnAgain* againButton = nullptr;
    UIRefining_Notice* notice = nullptr;
    int32_t state = kWaiting;
    int32_t pending = kNoResult;
    int32_t frameDelay = kFrameDelayMs;
    uint32_t lastStep = 0;
    int32_t frame = 0;
    int32_t selection = -1;
    std::vector<RefineMaterial> materials;
    uint8_t extraChosen = 0;
    int32_t extraItemId = kExtraItemId;
    int32_t extraCount = 0;
    ItemInfo placed;
    uint8_t requestPending = 0;
    std::vector<RefineMaterial> nextMaterials;
    int32_t nextExtraCount = 0;
    ItemInfo nextItem;

private:
    void Offer(int itemIndex);
    void Refine();
    void Return();
    void Close();
    void Choose(int column);
    void ShowTimed(int message, uint32_t ms);
    void ShowStanding(int message);
    void ButtonsForChoosing();
    void RestartClock();
    void ShowItemInfo(const ItemInfo& item);
    bool Composed(int itemIndex, ItemInfo& out);
    int HeldCount(int32_t itemId) const;
    // The column's material, or the extra material in column 4 when it is offered.
    bool ColumnItem(int column, int32_t& itemId) const;
    void DrawChoosing();
    void DrawNameLine();
    void DrawChanceLine();
};
