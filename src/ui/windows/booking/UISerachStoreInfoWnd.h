#pragma once
// The store search window (181): items and cards by name, a price range, pages of found stores.
// The results and counters live in the game state's store-search state; the window keeps only
// its page, selection, kind and the running search.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UITextButton;

class UISerachStoreInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 181;

    // Control ids.
    static constexpr int kWordBoxId = 198;
    static constexpr int kKindRadioId = 200;
    static constexpr int kPreviousId = 301;
    static constexpr int kNextId = 302;
    static constexpr int kFindId = 350;

    // Message 60's result codes beyond the server's 0 to 4.
    static constexpr int kCodeNewAnswer = 372;
    static constexpr int kCodeResultsAdded = 169;
    static constexpr int kMsgRefresh = 60;

    // Packets the window sends.
    static constexpr uint16_t kSearchId = 0x0835;
    static constexpr uint16_t kNextPageId = 0x0838;
    static constexpr uint16_t kClosedId = 0x083B;
    static constexpr uint16_t kOpenStoreId = 0x083C;

    static constexpr int kRowsPerPage = 10;
    static constexpr int kMaxIds = 20;
    static constexpr int kMaxSearchBytes = 2048;

    // 0x0835: 15 + 4 x (items + cards) bytes; empty when the ids do not fit
    // the 2,048-byte request (or the one-byte counts).
    static std::vector<uint8_t> BuildSearchPacket(int kind, int32_t highest, int32_t lowest,
                                                  const std::vector<int32_t>& items,
                                                  const std::vector<int32_t>& cards);
    // 0x083c, 14 bytes.
    static std::vector<uint8_t> BuildOpenStorePacket(int32_t vendorId, int32_t storeId, int32_t itemId);
    // 0x0838 and 0x083b: the id alone.
    static std::vector<uint8_t> BuildIdOnlyPacket(uint16_t id);
    // True for a price text that may be sent: empty, or plain decimal digits
    // without a sign, blanks or leading zeros that read back as themselves.
    static bool IsPlainPrice(const std::string& text);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The row under (x, y) becomes the selected row; the result's item when
    // the page holds one there, else an empty record (id 0).
    ItemInfo HitTestRow(int px, int py);

    // The window's fields, in order.
    UIRadioBtn* kindRadios[2] = {};
    UIEditCtrl* cardEdit = nullptr;
    UIEditCtrl* itemEdit = nullptr;
    UIEditCtrl* priceFromEdit = nullptr;
    UIEditCtrl* priceToEdit = nullptr;
    UIBitmapButton* findButton = nullptr;
    UITextButton* previousButton = nullptr;
    UITextButton* nextButton = nullptr;
    UICheckBox* wordBox = nullptr;
    int page = 1;
    int selectedRow = -1;
    int searchKind = 0;
    int rowHeight = 25;
    uint8_t searching = 0;
    uint8_t containingWord = 1;
    std::string statusText;

private:
    // UISerachStoreInfoWndSearch.cpp
    void Search();
    void Refresh(int a, int code);
    void CloseSearch();
    void OpenStoreOfRow(const ItemInfo& item);
    // The result shown in a row of the current page, or null.
    const struct StoreSearchResult* ResultAtRow(int row) const;
    void SetFindEnabled(bool on);
    static void SendPacket(const std::vector<uint8_t>& packet);

    // UISerachStoreInfoWndDraw.cpp
    void DrawListFrame();
    void DrawRows();
};
