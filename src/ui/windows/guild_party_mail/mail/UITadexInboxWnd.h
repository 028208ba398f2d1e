#pragma once
// The mailbox (window 263): the three lists of the mail manager as tabs and
// a fourth of search results, six mails a page with their state icons,
// lifetime, title and sender; deleting and taking from the ticked mails or
// from all of a tab; paging, search, refresh and the start of a new mail.
// Every row keeps its mail's full 64-bit id.
#include "ui/windows/items/inventory/UIItemWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBasicButton;
class UIBitmapButton;
class UIBmpRadioBtn;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UITextButton;

class UITadexInboxWnd : public UIItemWnd {
public:
    static constexpr int kWindowId = 263;
    static constexpr int kRows = 6;
    static constexpr int kRowStep = 44;
    // Control ids.
    static constexpr int kRefreshId = 400, kWriteId = 290, kPrevId = 301, kNextId = 302, kSearchId = 306;
    static constexpr int kSenderId = 307, kTitleId = 308, kCheckId = 198, kRadioId = 200;
    static constexpr int kDeleteTickedId = 196, kDeleteAllId = 531, kTakeTickedId = 532, kTakeAllId = 533;
    static constexpr int kCloseId = 186;
    // Requests the window builds itself.
    static constexpr uint16_t kOpenRequest = 0x0AC0;
    static constexpr uint16_t kRefreshRequest = 0x0AC1;
    static constexpr uint16_t kCloseRequest = 0x09E9;
    static constexpr uint16_t kTakeItemsRequest = 0x09F3;
    static constexpr uint16_t kTakeMoneyRequest = 0x09F1;

    struct Entry {
        int32_t openType = 0;
        int64_t mailId = 0;
        bool operator==(const Entry&) const = default;
    };
    // What a row shows: the mail and whether it is filled at all.
    struct Row {
        bool filled = false;
        bool deleted = false;
        Entry mail;
    };

    UITadexInboxWnd();

    void OnCreate(int w, int h) override;
    void OnProcess() override {}
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int, int) override {}
    void OnRBtnDown(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void ResetPage();
    void SetButtonsDisabled(int flag);
    void NextPage();
    bool DeleteMail(int openType, int64_t mailId);
    void DeleteMails();
    void TakeAttachments(int openType, int64_t mailId);
    void SearchByTitle(const std::string& text);
    void SearchBySender(const std::string& text);

    // 0x0AC0 / 0x0AC1: the highest ids held for open types 0, 2 and 1.
    static std::vector<uint8_t> BuildListRequest(uint16_t id);
    // 0x09F3 / 0x09F1.
    static std::vector<uint8_t> BuildTakeRequest(uint16_t id, int64_t mailId, int openType);

    // The rows as the last drawing filled them.
    const std::array<Row, kRows>& Rows() const { return rows_; }
    const std::vector<Entry>& SearchResults() const { return searchResults; }

    std::array<UIBmpRadioBtn*, 3> tabs{};
    UIBitmapButton* refreshButton = nullptr;
    UIBitmapButton* writeButton = nullptr;
    std::array<UITextButton*, kRows> senderButtons{};
    std::array<UITextButton*, kRows> titleButtons{};
    std::array<UICheckBox*, kRows> checkBoxes{};
    UIBasicButton* deleteButton = nullptr;
    UIBasicButton* takeButton = nullptr;
    UIBitmapButton* prevButton = nullptr;
    UIBitmapButton* nextButton = nullptr;
    uint32_t page = 0;
    int32_t expired = 0;
    std::array<UIRadioBtn*, 2> searchOptions{};
    UIEditCtrl* searchEdit = nullptr;
    UIBitmapButton* searchButton = nullptr;
    UIBmpRadioBtn* searchTab = nullptr;
    uint8_t searchMode = 0;
    std::vector<Entry> searchResults;

private:
    void MakeControls();
    void ClearChecks();
    void SetTickedCaptions();
    void SelectTab(UIWindow* tab);
    std::vector<Entry> CollectTicked() const;
    std::vector<Entry> CurrentEntries() const;
    std::string TabCaption() const;
    // False when the lifetime ran out (expired is set).
    bool DrawRowIconsAndLifetime(int row, int openType, const void* mail);
    void FillRow(int row, int openType, int64_t mailId, const void* mail);
    void HideRow(int row);
    void Search(const std::string& text, bool bySender);
    void SendOwn(const std::vector<uint8_t>& packet);

    std::array<Row, kRows> rows_{};
};
