#pragma once
// The clan information page (window 237): the clan's names, number, online
// members and map, its illustration and emblem, and the related clans.
#include "ui/windows/guild_party_mail/recruitment/UIClanWnd.h"

#include <string>

class UIClanInfoManageWnd : public UIClanWnd {
public:
    static constexpr int kWindowId = 237;
    static constexpr int kCloseId = 186;
    static constexpr int kShownRelations = 3;

    UIClanInfoManageWnd();
    ~UIClanInfoManageWnd() override = default;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    int GetTabIndex() override { return 0; }

    void LoadEmblem();
    // "clan_emblem%02d.bmp" / "clan_illust%02d.bmp" under the clan folder.
    static std::string EmblemName(int clanId);
    static std::string IllustrationName(int clanId);
    static std::string DefaultIllustrationName();
    // The name the map table knows a clan map by: a first ".gat" becomes
    // ".rsw" when the name is longer than 4 characters.
    static std::string MapLookupName(const std::string& mapName);

    // The emblem's resource name, looked up at each draw: a cached picture
    // may be dropped by the resource manager while the page is open.
    std::string emblem;
};
