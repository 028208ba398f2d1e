#pragma once
// Window 186: the login mode's list of replay files; the chosen file's
// header (server, character, map, date, length) and a start that takes only
// a file of a server this client can show.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <string>

class UIBitmapButton;
class UIReplayListBox;
class UIStaticText;

class UISelectReplayDataWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 186;
    static constexpr int kListId = 169;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kExitId = 206;
    static constexpr int kSelectServerId = 385;
    static constexpr int kMsgPrevRow = 18;
    static constexpr int kMsgNextRow = 19;
    static constexpr int kMsgSelectRow = 40;
    static constexpr int kMsgRowPressed = 80;
    static constexpr int kMsgMoveExit = 89;
    // Login-mode messages: start the opened replay; give the list up.
    static constexpr int kModeStartReplay = 10027;
    static constexpr int kModeListClosed = 10025;

    void OnCreate(int w, int h) override;
    void OnDestroy() override {}
    void OnDraw() override;
    void OnMouseHover(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The five header lines of the selected file.
    void RefreshFileInfo();
    // The name a header's server kind is shown with; empty outside 0-5.
    static std::string ServerKindName(int kind);
    // The recorded map as the player knows it: the map table's name, or the
    // file name when the table has none.
    static std::string MapNameShown(const std::string& mapFile);

    UIReplayListBox* list = nullptr;
    UIBitmapButton* exitButton = nullptr;
    std::array<UIStaticText*, 5> infoLines{};

private:
    void StartSelected();
    void AskToQuit();
};
