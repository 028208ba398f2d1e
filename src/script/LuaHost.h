#pragma once
// What the main state's C functions reach above the scripting layer: the
// game state's chat tab lists and skill set, the current mode and the game
// mode's command toggles. The higher subsystems derive from it and install
// it at start-up; this base reaches nothing (every query answers "no value").
// Main thread only.
#include <string>

namespace tal {

class LuaHost {
public:
    virtual ~LuaHost() = default;

    // Adds a chat tab definition to the first list (tab state "On") or the
    // second; the new key, or -1 when the lists are full or absent.
    virtual int AddChatTab(bool firstList, const std::string& name, int x, int y, int width, int height);
    virtual void SetChatTabOption(bool firstList, int key, int option, bool on);
    // CMode::SendMsg(message, argument, 0, 0, 0) of the current mode.
    virtual void SendModeMsg(int message, int argument);
    // The first byte of the command's option variable, or -1.
    virtual int GetCmdOnOffValue(const std::string& command);
    virtual void SetCmdOnOff(const std::string& command, int value);
    // Appends a skill to a tab of the player's skill set.
    virtual void AddSkill(int tab, int skillId, const std::string& name, int value1, int value2, int value3);
    virtual void AddNeedSkill(int skillId, int neededId, int neededLevel);
};

// Null uninstalls.
void SetLuaHost(LuaHost* host);
LuaHost& GetLuaHost();

}  // namespace tal
