#pragma once
// The navigation window (id 203): search words, results and their details,
// the target's preview, the guide view along the route, a share view that
// puts a position of the target map into the chat as a link, and the
// companions (route guide 314, road icons 306, help 229, route files, the
// airship trip). Almost every state lives in the navigation manager, read
// through the window source at each draw. Full form 272 x 338, small 134 x 61.
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UINavigationWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class CBitmapRes;
class NaviWindowSource;
class UIBitmapButton;
class UIBitmapEditCtrl;
class UICheckBox;
class UIComboBox_BmpWnd;
class UIListBox_NaviSearch;
class UIStaticText;
struct UIWndInfo;
struct NaviTarget;

class UINavigationV4Wnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 203;
    static constexpr int kFullWidth = 272;
    static constexpr int kFullHeight = 338;
    static constexpr int kSmallWidth = 134;
    static constexpr int kSmallHeight = 61;
    // Control ids.
    static constexpr int kRestoreId = 185;
    static constexpr int kRoadIconId = 174;
    static constexpr int kFileId = 176;
    static constexpr int kFileEventId = 175;
    static constexpr int kBoxId = 198;
    static constexpr int kBackId = 269;
    static constexpr int kSearchId = 306;
    static constexpr int kResultListId = 321;
    static constexpr int kHelpId = 328;
    static constexpr int kShareId = 339;
    static constexpr int kGuideId = 415;
    static constexpr int kDetailListId = 426;
    static constexpr int kRouteListId = 427;
    static constexpr int kAirshipId = 484;
    static constexpr int kEditId = 501;
    // Views.
    static constexpr int kViewSearch = 0;
    static constexpr int kViewGuide = 1;
    static constexpr int kViewShare = 2;
    static constexpr uint32_t kShareHintMs = 5000;

    UINavigationV4Wnd();

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnUp(int px, int py) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void UpdateLayout();
    void LayoutSearch();
    void LayoutGuide();
    void FillResultList();
    void FillDetailList(int row);
    void SelectDetail(int item);
    void SetRoadIcon(int number);
    // false when no text reached a chat input.
    bool SharePosition(const std::string& mapName, int x, int y);
    bool LoadNaviDataFile(int index);
    bool IsMinimizeBoxTicked() const;

    // The link text of a position: negative coordinates become 1000, each
    // written as two base-62 digits.
    static std::string MakeNaviLink(const std::string& mapName, int x, int y);
    // The population word of a monster count; empty for 0 or less.
    static std::string PopulationWord(int count);
    // The cell of the target map under a share-view click; false outside it.
    static bool ShareClickToCell(int px, int py, int mapWidth, int mapHeight, int& cx, int& cy);

    // ---- the target's figure, the location icon and info labels ------------
    // One layer's resources; a null sprite or act leaves the layer out.
    struct FigurePart {
        const CSprRes* sprite = nullptr;
        const CActRes* act = nullptr;
        const uint32_t* palette = nullptr;
    };
    enum class Layer { Robe, Body, Head, TopAccessory, MidAccessory, BottomAccessory };

    void DrawTargetFigure(int bx, int by, int bw, int bh, CBitmapRes* icon);
    bool DrawLocationIcon(int mapX, int mapY, int scale);
    void DrawLabels(int pageKey);

    NavigationSource* navi = nullptr;     // not owned; the figure and labels
    NaviWindowSource* source = nullptr;   // not owned; everything else
    // The figure shown for a target without a job.
    const CSprRes* defaultSprite = nullptr;
    const CActRes* defaultAct = nullptr;

    // Controls (children, owned by the window tree).
    UIBitmapButton* smallClose = nullptr;
    UIBitmapButton* restoreButton = nullptr;
    UICheckBox* minimiseBox = nullptr;
    UIBitmapButton* roadIconButton = nullptr;
    UIBitmapButton* routeListButton = nullptr;
    UIListBox_NaviSearch* resultList = nullptr;
    UIListBox_NaviSearch* detailList = nullptr;
    UICheckBox* serviceBox = nullptr;
    UIBitmapButton* shareButton = nullptr;
    UIBitmapButton* guideButton = nullptr;
    UIBitmapButton* airshipButton = nullptr;
    UIStaticText* resultCount = nullptr;
    UIWindow* titleClose = nullptr;
    UIWindow* titleMini = nullptr;
    UIBitmapButton* helpButton = nullptr;
    UIBitmapButton* fileButton = nullptr;
    UIBitmapEditCtrl* searchEdit = nullptr;
    UIBitmapButton* searchButton = nullptr;
    UIBitmapButton* backButton = nullptr;
    UIComboBox_BmpWnd* kindCombo = nullptr;

    std::vector<std::string> fileNames;
    UIWndInfo* info = nullptr;  // not owned
    uint32_t shareHintEnd = 0;

    // What the layout was last built from; the manager changes it from
    // requests, packets and the world map as well.
    struct SourceState {
        int simple = -1, hidden = -1, view = -1, guidance = -1, rows = -1, results = -1, kind = -1, selectedRow = -1;
        void* entry = nullptr;
        bool operator==(const SourceState&) const = default;
    };
    SourceState ReadSourceState() const;
    SourceState lastLayout;

protected:
    // The resources of a layer by their names (empty palette name: none).
    virtual FigurePart LoadFigurePart(Layer layer, const std::string& actName, const std::string& sprName,
                                      const std::string& palName);
    // One layer: the first motion of its action 0 in the box at (lx, ly),
    // moved by the figure's offset, at scale 1.
    virtual void DrawFigureLayer(const FigurePart& part, int lx, int ly, int bw, int bh, int ox, int oy);
    // The pop-up list of route files at the window (file button).
    void OpenFileList();

private:
    void OnControl(int id, intptr_t b, intptr_t c, intptr_t d);
    void RunSearch();
    void SelectResultRow(intptr_t recorded);
    void SelectDetailRow(intptr_t recorded);
    void GoBack();
    void CloseNavigation();
    void GuideToTarget();
    void ShareTarget();
    void OpenAirshipTrip();
    void ToggleCompanion(int id);
    std::string RowLabel(const NaviTarget& target) const;
    std::string DetailText(const NaviTarget& target) const;
    void Place(UIWindow* control, int px, int py);
    void HideAllControls();
    void PlaceFullFormFrame();
    bool ReplayPlaying() const;
    void DrawNaviPreview(int px, int py, int size);
    void DrawSmallForm();
    void DrawGuideView();
    void DrawShareView();
    void DrawSearchView();
};

// The window manager's check before the automatic small form: whether the
// navigation window shows its full form with its minimise box ticked.
bool NaviWindowWantsAutoMinimize(UIWindow* window);
