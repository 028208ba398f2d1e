// The chat commands' on/off toggles: one variable per command, set by the
// scripts from the saved options, read back by them when the options are
// saved, and switched by the commands themselves.
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "gamestate/ChatCommandState.h"
#include "mode/game/CGameMode.h"
#include "script/MsgStr.h"

#include <algorithm>

namespace {

constexpr int kMinEffectCommand = 227;
constexpr int kEffectCommand = 8;  // "/effect"
constexpr int kTraceAIToggle = 160;
constexpr int kSnapCommand = 46;
constexpr int kSpriteMableCommand = 238;  // "/mable"

struct Toggle {
    int id;
    int32_t initial;
    int32_t value;
};

// Start-up values as the options window's reset has them when the scripts
// give no default.
Toggle g_toggles[] = {
    {7, 1, 1},     // "/bgm"
    {kEffectCommand, 1, 1},
    {11, 1, 1},    // "/sound"
    {45, 0, 0},    // "/skillsnap"
    {kSnapCommand, 0, 0},
    {47, 0, 0},    // "/itemsnap"
    {60, 1, 1},    // "/fog"
    {103, 0, 0},   // "/noshift"
    {104, 1, 1},   // "/aura"
    {105, 0, 0},   // "/aura2"
    {107, 1, 1},   // "/noctrl"
    {117, 1, 1},   // "/lightmap"
    {kTraceAIToggle, 0, 0},
    {162, 0, 0},   // "/hoai": the player's own homunculus script
    {172, 0, 0},   // "/merai": the player's own mercenary script
    {kMinEffectCommand, 0, 0},
    {kSpriteMableCommand, 0, 0},
};

std::vector<CGameMode::CmdOnOffEntry> g_list;

bool IsOn(int id) {
    const int32_t* value = CGameMode::GetCmdOnOffVariable(id);
    return value && *value != 0;
}

// The id of a command word: the table's, or the parser's for the minimal
// effects, whose words the table does not hold.
int CommandIdOf(const std::string& command) {
    std::string word = command;
    StrLowerMbcs(word);
    const int id = GetGameState().FindChatCommand(word.c_str());
    if (id != kChatNoCommand) return id;
    std::string alias = MsgStr(698);
    StrLowerMbcs(alias);
    return word == "/mineffect" || word == alias ? kMinEffectCommand : kChatNoCommand;
}

}  // namespace

std::pair<int, int32_t*> CGameMode::GetCmdOnOff(const std::string& command) {
    const int id = command.empty() ? kChatNoCommand : CommandIdOf(command);
    return {id, id == kChatNoCommand ? nullptr : GetCmdOnOffVariable(id)};
}

int32_t* CGameMode::GetCmdOnOffVariable(int commandId) {
    for (Toggle& toggle : g_toggles)
        if (toggle.id == commandId) return &toggle.value;
    return nullptr;
}

void CGameMode::SetCmdOnOff(const std::string& command, int value) {
    const auto [id, variable] = GetCmdOnOff(command);
    if (!variable) return;
    *variable = value;
    // Recorded once per command, under the first text it was set by.
    const bool listed =
        std::any_of(g_list.begin(), g_list.end(), [id = id](const CmdOnOffEntry& entry) { return entry.id == id; });
    if (!listed) g_list.push_back({command, id, variable});
}

const std::vector<CGameMode::CmdOnOffEntry>& CGameMode::GetCmdOnOffList() { return g_list; }

void CGameMode::ResetCmdOnOff() {
    for (Toggle& toggle : g_toggles) toggle.value = toggle.initial;
    g_list.clear();
}

bool CGameMode::IsMinEffectOn() { return IsOn(kMinEffectCommand); }
bool CGameMode::IsEffectOn() {
    const int32_t* value = GetCmdOnOffVariable(kEffectCommand);
    return value && *value == 1;
}
bool CGameMode::IsSpriteMableOn() { return IsOn(kSpriteMableCommand); }
bool CGameMode::IsTraceAIOn() { return IsOn(kTraceAIToggle); }
bool CGameMode::IsMonsterSnapOnNoSkill() { return IsOn(kSnapCommand); }
