// Writing the options at exit: the data scripts write their own section of
// the file first, the client's lines follow it, whether or not the scripts
// wrote anything. The whole file is replaced
// at once, so a crash while saving leaves the previous file whole.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/OptionKeys.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/UserNotice.h"
#include "platform/Fs.h"
#include "script/LuaCall.h"
#include "script/LuaQuote.h"
#include "gamestate/ViewLimits.h"

#include <cmath>
#include <vector>

namespace {

constexpr const char* kOptionFolder = "SaveData";
constexpr const char* kOptionFile = "SaveData\\OptionInfo.lua";
// The scripts' section is a few kilobytes; a file far beyond that is not
// one the client wrote, and is left as it is.
constexpr uint32_t kMaxOptionFile = 4u << 20;

// A line is formatted into 200 bytes with its terminator.
constexpr size_t kMaxLine = 199;

void AppendLine(std::string& file, const std::string& key, const std::string& value) {
    // Keys can be message texts: quoted like values, no key can end the line.
    const std::string line = "OptionInfoList[" + tal::lua::Quote(key) + "] = " + value + "\r\n";
    // A cut line would no longer be Lua; the option keeps its default instead.
    if (line.size() > kMaxLine) {
        tal::Logf("option %s not saved: its line is longer than %zu bytes", key.c_str(), kMaxLine);
        return;
    }
    file += line;
}

}  // namespace

void CGameState::WriteOptionInt(std::string& file, const std::string& key, int value) {
    AppendLine(file, key, std::to_string(value));
}

void CGameState::WriteOptionFloat(std::string& file, const std::string& key, float value) {
    // No Lua number reads back as nan or inf; -1 reads back as "no value".
    AppendLine(file, key, FormatString("%f", std::isfinite(value) ? static_cast<double>(value) : -1.0));
}

void CGameState::WriteOptionString(std::string& file, const std::string& key, const std::string& text) {
    AppendLine(file, key, tal::lua::Quote(text));
}

void CGameState::SaveOptions() {
    tal::GameStateHost& host = tal::GetGameStateHost();
    // What the item windows were last set to is what the player chose.
    m_options.lockItemDropFromItemWnd = m_inventoryFlags.dropLock ? 1 : 0;
    m_options.skipPriceCheckWarning = m_shopFlags.vendingPriceCheck ? 1 : 0;
    m_options.muteItemSellSound = m_shopFlags.vendingSaleSoundFlag ? 1 : 0;
    m_options.itemDefaultSort = m_storageFlags.sortMode[0] ? 1 : 0;
    m_options.itemAscendingOrder = m_storageFlags.sortMode[1] ? 1 : 0;
    m_options.itemDescendingOrder = m_storageFlags.sortMode[2] ? 1 : 0;
    const OptionBlock& o = m_options;
    const DisplaySettings& d = o.display;

    // A folder removed since the start is made again, for the scripts' section too.
    if (!tal::platform::PathExists(kOptionFolder)) tal::platform::MakeDirectory(kOptionFolder);
    CallLuaFunction(m_luaMgr.get(), "SaveToFileCmdOnOffValueEx", "d", 0);

    // Read straight from the disk: the data layer takes an empty file for a
    // missing one, and an empty section is still one to append to. Scripts
    // that write no section of their own leave no file: the client's lines
    // are kept all the same.
    std::string file;
    if (tal::platform::PathExists(kOptionFile)) {
        uint64_t size = 0;
        if (!tal::platform::FileSize(kOptionFile, size) || size > kMaxOptionFile) return;
        std::vector<uint8_t> head;
        if (!tal::platform::ReadWholeFile(kOptionFile, head) || head.size() > kMaxOptionFile) return;
        file.assign(head.begin(), head.end());
    }
    // A section whose last line has no end would swallow the first option
    // line (into a comment or a number) and break the whole file.
    if (!file.empty() && file.back() != '\n') file += "\r\n";

    WriteOptionInt(file, "Trilinear", d.trilinear);
    // The chosen volume, not the current level: quitting follows a fade-out, and a video mutes the music.
    WriteOptionInt(file, "Bgm_Volume", host.GetStreamTargetVolume());
    WriteOptionInt(file, "Effect_Volume", host.GetEffectVolume());
    WriteOptionInt(file, "AutoOpen1to1Window", o.m_isShowWhisperWnd);
    WriteOptionInt(file, "AutoOpen1to1Window_Friend", o.m_isShowWhisperWnd_Friend);
    WriteOptionInt(file, "PlaySound_Open1to1Window", o.m_isPlayWhisperOpenSound);
    WriteOptionFloat(file, "Outdoor_ViewLatitude", g_outdoorViewLatitude);
    WriteOptionFloat(file, "Outdoor_ViewDistance", g_outdoorViewDistance);
    WriteOptionFloat(file, "Indoor_ViewLatitude", g_indoorViewLatitude);
    WriteOptionFloat(file, "Indoor_ViewDistance", g_indoorViewDistance);
    WriteOptionString(file, "SkinName", host.GetSkinName());
    WriteOptionInt(file, "ChannelCopID", o.channelCopId);
    // Without a main window the position is left to the next start.
    int x = -1, y = -1;
    if (!host.GetMainWindowPos(x, y)) x = y = -1;
    WriteOptionInt(file, "Window_XPos", x);
    WriteOptionInt(file, "Window_YPos", y);
    WriteOptionInt(file, "Simplicity_SkillList", o.m_isSimpleSkillWnd);
    WriteOptionInt(file, "Show_SkillDescript", o.m_bShowSkillDescript);
    WriteOptionInt(file, "ChangeChatMode", host.GetCanSetChatMode() ? 1 : 0);
    WriteOptionInt(file, "LockMouse", o.m_bLockMouse);
    WriteOptionInt(file, "ShowBattleFieldIcon", o.m_bShowBattleFieldIcon);
    WriteOptionInt(file, "MouseExclusive", o.mouseExclusive);
    WriteOptionInt(file, "ISFULLSCREENMODE", d.fullScreen);
    WriteOptionInt(file, "WIDTH", d.width);
    WriteOptionInt(file, "HEIGHT", d.height);
    WriteOptionInt(file, "OLD_WIDTH", d.width);
    WriteOptionInt(file, "OLD_HEIGHT", d.height);
    WriteOptionInt(file, "BITPERPIXEL", d.bitPerPixel);
    WriteOptionInt(file, "DEVICECNT", d.deviceCnt);
    WriteOptionInt(file, "MODECNT", d.modeCnt);
    WriteOptionInt(file, "SPRITEMODE", d.spriteMode);
    WriteOptionInt(file, "TEXTUREMODE", d.textureMode);
    WriteOptionInt(file, "bLockItemDropFromItemWnd", o.lockItemDropFromItemWnd);
    WriteOptionInt(file, "bWarningPriceCheck", o.skipPriceCheckWarning == 0 ? 1 : 0);
    WriteOptionInt(file, "bSoundEffectInItemSellWnd", o.muteItemSellSound == 0 ? 1 : 0);
    WriteOptionInt(file, "bGuildMemberListSort", o.guildMemberListSort != 0);
    WriteOptionInt(file, "bBlockPrivateTab", o.blockPrivateTab != 0);
    WriteOptionInt(file, "bShowMenuIcon", o.showMenuIcon != 0);
    WriteOptionInt(file, "bItemDefaultSort", o.itemDefaultSort != 0);
    WriteOptionInt(file, "bItemAscendingOrder", o.itemAscendingOrder != 0);
    WriteOptionInt(file, "bItemDescendingOrder", o.itemDescendingOrder != 0);
    WriteOptionInt(file, tal::ZoomOptionKey(), o.zoomOut);
    WriteOptionInt(file, tal::EmblemFrameOptionKey(), o.emblemFrame);
    WriteOptionInt(file, "bExtendDamage", o.extendDamage);
    WriteOptionInt(file, "bShowMapName", o.showMapName);

    if (!tal::platform::WriteFileAtomically(tal::platform::ResolveGamePath(kOptionFile), file))
        tal::ErrorMsg(kOptionFile, 0);
}
