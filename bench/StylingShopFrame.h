#pragma once
// The styling shop open on the hair page over a catalogue of the sample
// functions with goodsPerTable goods in each table, a look with two changes
// listed in its purchase panel. Kept apart so that a frame bench of several
// shops can open it beside its own.
#include "SampleFolder.h"
#include "SampleStylingAssets.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/UIBasicStylingWnd.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIStylingShopButton.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tal::bench {

struct StylingShopDesk {
    // ownFolder false: the caller's working folder already holds the styling
    // assets (a frame of several shops shares one folder).
    explicit StylingShopDesk(int goodsPerTable, int x = 20, int y = 20, bool ownFolder = true) {
        if (ownFolder) WriteFolder();
        lua.Init();
        for (const std::string& source : {std::string(tal::tools::kSampleStylingFunctions),
                                          tal::tools::BuildSampleStylingTables(goodsPerTable)}) {
            luaL_dostring(lua.GetState(), source.c_str());
            lua_settop(lua.GetState(), 0);
        }
        GetStylingCatalogue().SetLua(&lua);
        CGameState& state = GetGameState();
        state.m_identity.job = 4060;
        state.m_identity.money = 1234567;
        state.m_looks.own.hairStyle = 1;
        state.m_looks.own.hairPalette = 1;
        state.m_looks.own.bodyPalette = 1;
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        shop = dynamic_cast<UIStylingShopWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIStylingShopWnd::kWindowId));
        if (!shop) return;
        shop->Move(x, y);
        if (auto* hair = dynamic_cast<UIBasicStylingWnd*>(shop->GetPage(UIStylingShopWnd::kBasicTab))) {
            hair->SendMsg(hair->colourButtons.size() > 1 ? hair->colourButtons[1] : nullptr, 6,
                          UIDisplayCharacter::kColourChosen);
            hair->preview->SendMsg(nullptr, 6, UIDisplayCharacter::kNextHairStyle);
        }
    }
    static void WriteFolder() { tal::bench::EnterSampleFolder({tal::tools::AddSampleStylingAssets}); }
    ~StylingShopDesk() {
        UIWindowMgr::GetInstance().DeleteWindow(UIStylingShopWnd::kWindowId);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        GetStylingCatalogue().SetLua(nullptr);
        tal::ui::UninstallControlKit();
    }
    CLuaMgr lua;
    UIStylingShopWnd* shop = nullptr;
};

}  // namespace tal::bench
