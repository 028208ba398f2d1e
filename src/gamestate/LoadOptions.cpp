// Reading the options at start-up, in the order of the option table, with
// the limits that keep the camera and the window usable.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/OptionKeys.h"
#include "resource/SpriteHalving.h"
#include "script/LuaCall.h"
#include "gamestate/ViewLimits.h"

#include <algorithm>

namespace {

// The upper limit is applied last, so it wins if the two limits ever cross. std::clamp would be
// undefined in that case.
float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

}  // namespace

void CGameState::LoadOptions() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    OptionBlock& o = m_options;
    DisplaySettings& d = o.display;

    CallLuaFunction(m_luaMgr.get(), "SetCmdOnOffList", "");

    d.trilinear = GetOptionValue("Trilinear", 0);
    const int effectVolume = GetOptionValue("Effect_Volume", 100);
    const int bgmVolume = GetOptionValue("Bgm_Volume", 100);
    host.SetStreamVolume(bgmVolume);
    // The target is read back from the host, not taken from bgmVolume, so it matches the volume
    // the host really kept.
    host.SetStreamTargetVolume(host.GetStreamVolume());
    host.SetEffectVolume(effectVolume);
    host.Set3DVolume(effectVolume);

    o.m_isShowWhisperWnd = GetOptionValue("AutoOpen1to1Window", 1);
    o.m_isShowWhisperWnd_Friend = GetOptionValue("AutoOpen1to1Window_Friend", 1);
    o.m_isPlayWhisperOpenSound = GetOptionValue("PlaySound_Open1to1Window", 1);
    o.m_isSimpleSkillWnd = GetOptionValue("Simplicity_SkillList", 0);
    o.m_bShowSkillDescript = GetOptionValue("Show_SkillDescript", 0);
    host.SetCanSetChatMode(GetOptionValue("ChangeChatMode", 1) != 0);
    o.m_bLockMouse = GetOptionValue("LockMouse", 0) != 0;
    o.channelCopId = GetOptionValue("ChannelCopID", 0);

    // The outdoor values are read raw here and limited further down, because their greatest
    // distance depends on the zoom option, which is not read yet.
    g_outdoorViewLatitude = GetOptionFloat("Outdoor_ViewLatitude", -45.0f);
    g_outdoorViewDistance = GetOptionFloat("Outdoor_ViewDistance", 300.0f);
    g_indoorViewLatitude = Clamp(GetOptionFloat("Indoor_ViewLatitude", -45.0f), -55.0f, -35.0f);
    g_indoorViewDistance = Clamp(GetOptionFloat("Indoor_ViewDistance", 300.0f), g_viewMinDistance, g_indoorViewMaxDistance);

    o.zoomOut = GetOptionValue(tal::ZoomOptionKey().c_str(), 0);
    // Must be set before the outdoor distance is limited. A saved distance of 450 stays 450 with
    // the zoom option on and is cut to 400 with it off.
    g_outdoorViewMaxDistance = o.zoomOut != 0 ? 480.0f : 400.0f;
    g_outdoorViewLatitude = Clamp(g_outdoorViewLatitude, -65.0f, -25.0f);
    g_outdoorViewDistance = Clamp(g_outdoorViewDistance, g_viewMinDistance, g_outdoorViewMaxDistance);

    host.SetSkinName(GetOptionString("SkinName", "<Basic Skin>"));
    o.monsterSnapNoSkill = host.IsMonsterSnapOnNoSkill() ? 1 : 0;

    o.m_bShowBattleFieldIcon = GetOptionValue("ShowBattleFieldIcon", 1) != 0;
    o.mouseExclusive = GetOptionValue("MouseExclusive", 1) != 0;
    d.fullScreen = GetOptionValue("ISFULLSCREENMODE", 0);
    d.width = GetOptionValue("WIDTH", 1024);
    d.height = GetOptionValue("HEIGHT", 768);
    d.oldWidth = GetOptionValue("OLD_WIDTH", 0);
    d.oldHeight = GetOptionValue("OLD_HEIGHT", 0);
    d.bitPerPixel = GetOptionValue("BITPERPIXEL", 16);
    d.deviceCnt = GetOptionValue("DEVICECNT", 0);
    d.modeCnt = GetOptionValue("MODECNT", 0);
    d.spriteMode = GetOptionValue("SPRITEMODE", 2);
    d.textureMode = GetOptionValue("TEXTUREMODE", 2);
    // A negative height is no size either (it must not pass as a large
    // unsigned one), nor is a width of 0 or less.
    if (d.height < 664 || d.width <= 0) {
        // Width and height are replaced as a pair: a saved 1280 by 600 becomes 1024 by 768, not
        // 1280 by 768.
        d.width = 1024;
        d.height = 768;
    }
    // Comes after the size check, so the window is not given a rejected size.
    host.SetMainWindowClientSize(d.width, d.height);

    // Mode 1 sets the height flag and leaves the width flag as it was, which
    // ApplySpriteMode (it clears it) does not.
    if (d.spriteMode == 0) {
        HalveSpriteWidth = 1;
        HalveSpriteHeight = 1;
    } else if (d.spriteMode == 1) {
        HalveSpriteHeight = 1;
    } else {
        HalveSpriteWidth = 0;
        HalveSpriteHeight = 0;
    }
    // Mode 0 gives 4, mode 1 gives 2, and any other value, the default 2 included, gives 1.
    d.textureDivisor = d.textureMode == 0 ? 4 : d.textureMode == 1 ? 2 : 1;

    o.lockItemDropFromItemWnd = GetOptionValue("bLockItemDropFromItemWnd", 0) != 0;
    // The saved option says whether to warn and the field says whether to skip the warning, so the
    // value is turned round: a saved 0 sets the field. The sell sound on the next line works the
    // same way, a saved 1 meaning not muted.
    o.skipPriceCheckWarning = GetOptionValue("bWarningPriceCheck", 0) == 0;
    o.muteItemSellSound = GetOptionValue("bSoundEffectInItemSellWnd", 0) == 0;
    o.guildMemberListSort = GetOptionValue("bGuildMemberListSort", 1) != 0;
    o.blockPrivateTab = GetOptionValue("bBlockPrivateTab", 0) != 0;
    o.itemDefaultSort = GetOptionValue("bItemDefaultSort", 0) != 0;
    o.itemAscendingOrder = GetOptionValue("bItemAscendingOrder", 0) != 0;
    o.itemDescendingOrder = GetOptionValue("bItemDescendingOrder", 0) != 0;
    o.showMenuIcon = GetOptionValue("bShowMenuIcon", 1) != 0;
    // The item windows work on these bytes of their own; they start from the
    // player's saved choices.
    m_inventoryFlags.dropLock = o.lockItemDropFromItemWnd;
    // These two bytes take the values already turned round, so vendingPriceCheck is set when
    // bWarningPriceCheck is 0, and vendingSaleSoundFlag when the sound option is 0.
    m_shopFlags.vendingPriceCheck = o.skipPriceCheckWarning;
    m_shopFlags.vendingSaleSoundFlag = o.muteItemSellSound;
    // The order is default, ascending, descending. The three come from separate options, and
    // nothing here stops more than one from being set.
    m_storageFlags.sortMode = {o.itemDefaultSort, o.itemAscendingOrder, o.itemDescendingOrder};
    o.emblemFrame = GetOptionValue(tal::EmblemFrameOptionKey().c_str(), 0);
    o.extendDamage = GetOptionValue("bExtendDamage", 1);
    o.showMapName = GetOptionValue("bShowMapName", 1);
}
