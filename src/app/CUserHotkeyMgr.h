#pragma once
// The program's side of the player's key bindings, which live in Lua tables
// of the main script state (and in "SaveData\UserKeys.lua", written by the
// scripts): asks for the current and original bindings, changes, clears and
// saves them, and lists the bindings that are set. Main thread only.
#include <cstdint>
#include <list>
#include <string>

class CLuaMgr;
class CGameState;

class CUserHotkeyMgr {
public:
    struct Binding {
        int tab = 0;
        int slot = 0;
        int firstKey = 0;
        int secondKey = 0;
        std::string description;
        std::string keyText;
    };
    static constexpr const char* kFileName = "SaveData\\UserKeys.lua";
    static constexpr const char* kFolder = "SaveData";

    static bool CreateInstance();
    static void DestroyInstance();
    static CUserHotkeyMgr* GetInstance();

    virtual ~CUserHotkeyMgr() = default;

    void ClearUserHotKeys();
    void SaveUserHotKeys();
    bool ChangeUserHotKey(int tab, int slot, int firstKey, int secondKey, const std::string& description);
    // Rebuilds the list of bindings that are set, tab by tab and slot by slot.
    void LoadBindings();
    // Something to save: a counted change, or (unless the bindings came from
    // the account's stored settings) a slot whose user and original bindings
    // both have a text.
    bool HasUserHotKeys();
    // The default binding of each shown slot the player changed (a user
    // binding with a description over a default with one), tab by tab.
    std::list<Binding> ChangedDefaults();
    void Reset();

    const std::list<Binding>& Bindings() const { return m_bindings; }
    void CountChange() { ++m_changeCount; }
    void SetAppliedFromServer(bool applied) { m_appliedFromServer = applied ? 1 : 0; }

    uint8_t m_valid = 0;
    uint8_t m_unused = 0;
    int m_changeCount = 0;
    uint8_t m_appliedFromServer = 0;  // fromService
    uint8_t m_accountDataLoaded = 0;
    std::list<Binding> m_bindings;
    int m_tabCount = 4;

private:
    CUserHotkeyMgr() { m_valid = 1; }
    // Each slot of each tab (entries whose slot is -1 skipped).
    template <typename Visit>
    void ForEachSlot(Visit&& visit);
};
