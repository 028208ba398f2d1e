/*
 * Gives the client access to the user's hotkeys, which the Lua scripts hold and store; nearly
 * every operation here is a script call. ForEachSlot supplies the tab and slot pairs from the game
 * state, and ReadInfo asks the scripts about each one. An empty description marks a slot without
 * an entry, and the queries skip it.
 */
#include "app/CUserHotkeyMgr.h"

#include "gamestate/CGameState.h"
#include "platform/Fs.h"
#include "script/LuaCall.h"

#include <memory>

namespace {

std::unique_ptr<CUserHotkeyMgr> g_instance;

CLuaMgr* Lua() { return GetGameState().GetLuaMgr(); }

// The scripts count tabs from 1 and the client from 0, while slots are passed unchanged: tab 0,
// slot 3 is asked for as 1, 3. Without keyText, that result lands in a local string and is
// dropped.
bool ReadInfo(const char* function, int tab, int slot, int& first, int& second, std::string& description,
              std::string* keyText = nullptr) {
    std::string text;
    return CallLuaFunction(Lua(), function, "dd>ddss", tab + 1, slot, &first, &second, keyText ? keyText : &text,
                           &description);
}

}  // namespace

// False when an instance already exists, which is then left alone, or when the new one is not
// valid, which is then destroyed.
bool CUserHotkeyMgr::CreateInstance() {
    if (g_instance) return false;
    g_instance.reset(new (std::nothrow) CUserHotkeyMgr());
    if (!g_instance) return false;
    if (!g_instance->m_valid) {
        g_instance.reset();
        return false;
    }
    return true;
}

void CUserHotkeyMgr::DestroyInstance() { g_instance.reset(); }

CUserHotkeyMgr* CUserHotkeyMgr::GetInstance() { return g_instance.get(); }

void CUserHotkeyMgr::ClearUserHotKeys() { CallLuaFunction(Lua(), "ClearUserHotKeys", "s", kFileName); }

void CUserHotkeyMgr::SaveUserHotKeys() {
    // The scripts write the file but cannot make its folder.
    if (!tal::platform::IsDirectory(kFolder)) tal::platform::MakeDirectory(kFolder);
    CallLuaFunction(Lua(), "SaveUserHotKeys", "s", kFileName);
}

// The script takes the description before the keys, unlike this method's parameters.
bool CUserHotkeyMgr::ChangeUserHotKey(int tab, int slot, int firstKey, int secondKey, const std::string& description) {
    return CallLuaFunction(Lua(), "ChangeUserHotKey", "ddsdd", tab + 1, slot, description, firstKey, secondKey);
}

// A visitor returning false ends the whole walk, not just the current tab.
template <typename Visit>
void CUserHotkeyMgr::ForEachSlot(Visit&& visit) {
    CGameState& state = GetGameState();
    for (int tab = 0; tab < m_tabCount; ++tab) {
        const int n = state.GetHotKeyListSizeDiff(tab);
        for (int j = 0; j < n; ++j) {
            const int slot = state.GetHotKeySlot(tab, j);
            if (slot == -1) continue;
            if (!visit(tab, slot)) return;
        }
    }
}

void CUserHotkeyMgr::LoadBindings() {
    m_bindings.clear();
    ForEachSlot([&](int tab, int slot) {
        Binding b;
        if (ReadInfo("GetUserHotKeyInfo", tab, slot, b.firstKey, b.secondKey, b.description) &&
            !b.description.empty()) {
            b.tab = tab;
            b.slot = slot;
            m_bindings.push_back(std::move(b));
        }
        return true;
    });
}

// The order matters: a change count above zero wins over the applied-from-server state, and the
// scripts are asked only if neither decides.
bool CUserHotkeyMgr::HasUserHotKeys() {
    if (m_changeCount > 0) return true;
    if (m_appliedFromServer) return false;
    bool found = false;
    ForEachSlot([&](int tab, int slot) {
        int first = 0, second = 0;
        std::string description;
        // Both reads fill the same variables, so the description has to be tested after each one.
        if (ReadInfo("GetUserHotKeyInfo", tab, slot, first, second, description) && !description.empty() &&
            ReadInfo("GetOriginalHotKeyInfo", tab, slot, first, second, description) && !description.empty())
            found = true;
        return !found;
    });
    return found;
}

// The user's entry serves only as a filter. The second read overwrites it, so the list carries the
// original keys and descriptions of the slots the user has entries for.
std::list<CUserHotkeyMgr::Binding> CUserHotkeyMgr::ChangedDefaults() {
    std::list<Binding> defaults;
    ForEachSlot([&](int tab, int slot) {
        Binding b;
        if (ReadInfo("GetUserHotKeyInfo", tab, slot, b.firstKey, b.secondKey, b.description) &&
            !b.description.empty() &&
            ReadInfo("GetOriginalHotKeyInfo", tab, slot, b.firstKey, b.secondKey, b.description, &b.keyText) &&
            !b.description.empty()) {
            b.tab = tab;
            b.slot = slot;
            defaults.push_back(std::move(b));
        }
        return true;
    });
    return defaults;
}

// Clears only the state kept here; the scripts' hotkeys stay as they are, so HasUserHotKeys goes
// back to asking them.
void CUserHotkeyMgr::Reset() {
    m_bindings.clear();
    m_changeCount = 0;
    m_appliedFromServer = 0;
    m_accountDataLoaded = 0;
}
