/*
 * Sets up a complete client side for the linked-settings tests and takes it down again. SetUp
 * writes the Lua script and token file, starts the service, creates the managers and points their
 * URLs and identity at it. A test then calls Load or Save, which post works to the workers, and
 * Drain polls on the test's thread until those works have completed. The managers and the game
 * state are shared by the whole process, so TearDown has to undo what a test left in them.
 */
#pragma once
// The linked-settings managers over the work manager's two workers, posting
// to an in-process practice web service on 127.0.0.1 with its account and
// character routes, one account's token file and a Lua key table.
#include <gtest/gtest.h>
#include <json/reader.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "PracticeWeb.h"
#include "app/CUserHotkeyMgr.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataMgr.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/PendingWebSaves.h"
#include "foundation/NMessageMgr.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "support/TempDir.h"

namespace tal::test {

// Above the signed range: sent as unsigned decimal.
inline constexpr uint32_t kAccountId = 3000000123u;
// Differs from the account id, so a request that swapped the two would be noticed.
inline constexpr uint32_t kCharacterId = 150001u;
// A zero byte inside: the token goes whole, never cut as text.
inline const std::string kToken("\x11\x22\x00\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xF0", 16);
// "Valmøre" in the service's code page (1252).
inline const std::string kWorld = "Valm\xF8re";
// The same name as a request must carry it: the single byte F8 becomes the two bytes C3 B8.
inline const std::string kWorldUtf8 = "Valm\xC3\xB8re";

// Four tabs of three slots; keys[tab][slot] = {key1, key2, desc}.
inline const char* const kKeyScript =
    "keys, saves, clears = {}, 0, 0\n"
    "function GetOriginalHotKeyListSize(list) return 3 end\n"
    "function GetUserHotKeyInfo(tab, slot)\n"
    "  local k = keys[tab] and keys[tab][slot]\n"
    "  if k then return k[1], k[2], 'k', k[3] end\n"
    "  return 0, 0, '', '' end\n"
    "function GetOriginalHotKeyInfo(tab, slot) return 0, 0, '', '' end\n"
    "function SaveUserHotKeys(name) saves = saves + 1 end\n"
    "function ClearUserHotKeys(name) keys = {} clears = clears + 1 end\n"
    "function ChangeUserHotKey(tab, slot, text, a, b)\n"
    "  keys[tab] = keys[tab] or {}\n"
    "  keys[tab][slot] = {a, b, text} end\n"
    "function KeyText(tab, slot)\n"
    "  local k = keys[tab] and keys[tab][slot]\n"
    "  if not k then return '' end\n"
    "  return k[1] .. ':' .. k[2] .. ':' .. k[3] end\n";

inline Json::Value ParseJson(const std::string& text) {
    Json::Value v;
    Json::Reader().parse(text, v);
    return v;
}

// A fresh service, script and set of managers for each test, so no stored document or request is
// carried from one test to the next.
class LinkedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.Write("keys.lua", kKeyScript);
        // The token file is named after the account id in decimal, "tokens/3000000123", and holds
        // the 16 raw bytes.
        dir_.Write("tokens/" + std::to_string(kAccountId), kToken);
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        // Needs the file written above; the script is loaded by its name without the extension.
        ASSERT_TRUE(state.m_luaMgr->LoadFile("keys", false, true));
        state.InitSkillValueTables();
        // Ten empty texts, so a save or load finds the full number of emotion slots, and no copy
        // yet of a loaded state.
        state.m_pingAndEmotions.emotionKeys.assign(10, std::string());
        state.m_pingAndEmotions.savedEmotionKeys.clear();

        practiceweb::Options options;
        options.dataDir = dir_.Path() + "/data";
        options.tokenDir = dir_.Path() + "/tokens";
        web_ = std::make_unique<practiceweb::PracticeWeb>(options);
        practiceweb::AddAccountRoutes(*web_);
        practiceweb::AddCharacterRoutes(*web_);
        // The service must be running before the URL overrides below are built from its base
        // address.
        ASSERT_NE(web_->Start(), 0);

        CCURLMgr::CreateInstance();
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(ClientAsyncWorkMgr::CreateInstance(2));
        ASSERT_TRUE(InstanceCAsyncWorkMgr()->Start());
        ASSERT_TRUE(CUserHotkeyMgr::CreateInstance());
        // CreateInstance answers false when a list already exists, so one left by an earlier test
        // is removed first.
        CWhisperBlockMgr::DestroyInstance();
        ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
        ASSERT_TRUE(CAccountLinkedUserDataMgr::CreateInstance());
        ASSERT_TRUE(CCharacterLinkedUserDataMgr::CreateInstance());
        // One identity serves both managers. The token is copied by iterators into the fixed
        // array, which carries the zero byte that a text copy would stop at.
        auto identity = [] {
            web::WebIdentity id;
            id.accountId = kAccountId;
            id.characterId = kCharacterId;
            id.worldName = kWorld;
            std::copy(kToken.begin(), kToken.end(), id.token.begin());
            return id;
        };
        CAccountLinkedUserDataMgr::SetIdentitySource(identity);
        CCharacterLinkedUserDataMgr::SetIdentitySource(identity);
        // The save address comes first and the load address second, here and in the call for the
        // character manager.
        CAccountLinkedUserDataMgr::SetUrlOverride(Url("/account/save"), Url("/account/load"));
        CCharacterLinkedUserDataMgr::SetUrlOverride(Url("/charconfig/save"), Url("/charconfig/load"));
        // This computer's levels: none, unless a test reads the registry.
        CCharacterLinkedUserDataMgr::SetRegistryLoader([] {});
        Account().Reset();
        Character().Reset();
    }

    void TearDown() override {
        // The workers stop first, because a work still running could use the managers, the message
        // manager or the service that are taken down below.
        ShutDownAsyncWork();
        CAccountLinkedUserDataMgr::SetIdentitySource(nullptr);
        CCharacterLinkedUserDataMgr::SetIdentitySource(nullptr);
        CCharacterLinkedUserDataMgr::SetRegistryLoader(nullptr);
        CAccountLinkedUserDataMgr::SetUrlOverride({}, {});
        CCharacterLinkedUserDataMgr::SetUrlOverride({}, {});
        CAccountLinkedUserDataMgr::DestroyInstance();
        CCharacterLinkedUserDataMgr::DestroyInstance();
        CWhisperBlockMgr::DestroyInstance();
        CUserHotkeyMgr::DestroyInstance();
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        while (web::PendingSaveCount() > 0) web::RemovePendingSave();
        web_->Stop();
        CGameState& state = GetGameState();
        state.CloseLuaMgr();
        // The game state outlives the fixture. Change marks, skill levels or emotion texts left
        // here would look like unsaved changes to the next test.
        state.SetKeyedOption(CCharacterLinkedUserDataMgr::kSkillLevelsChanged, 0, 0);
        state.SetKeyedOption(CCharacterLinkedUserDataMgr::kHomunSkillLevelsChanged, 0, 0);
        state.m_skillLists.playerSkills.ClearTabs();
        state.m_skillLists.homunSkills.clear();
        state.InitSkillValueTables();
        state.m_pingAndEmotions.emotionKeys.clear();
        state.m_pingAndEmotions.savedEmotionKeys.clear();
    }

    std::string Url(const std::string& path) const { return web_->BaseUrl() + path; }
    static CAccountLinkedUserDataMgr& Account() { return *CAccountLinkedUserDataMgr::GetInstance(); }
    static CCharacterLinkedUserDataMgr& Character() { return *CCharacterLinkedUserDataMgr::GetInstance(); }

    // Until every posted work has run and completed (a generous bound).
    static void Drain() {
        // Completion needs Poll to be called, so waiting alone would not do. A work passes from
        // the request queue through its run to the response queue, and the wait ends when none of
        // the three holds one.
        ClientAsyncWorkMgr* works = InstanceCAsyncWorkMgr();
        auto idle = [&] {
            return works->GetRequestQueue()->PendingCount() == 0 && works->GetRequestQueue()->InProgressCount() == 0 &&
                   works->GetResponseQueue()->Count() == 0;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!idle() && std::chrono::steady_clock::now() < deadline) {
            works->Poll(1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        works->Poll(1000);
        // A work that has not finished after 20 seconds fails the test here. The assertion leaves
        // only this function, so the calling test goes on to its own checks.
        ASSERT_TRUE(idle());
    }

    // Reads a slot back from the Lua table as "key1:key2:desc", for example "112:0:Quick bar", or
    // as an empty text when the slot was not set. In the format, two numbers go in and one string
    // comes out.
    static std::string LuaKey(int luaTab, int slot) {
        std::string text;
        CallLuaFunction(GetGameState().GetLuaMgr(), "KeyText", "dd>s", luaTab, slot, &text);
        return text;
    }

    // Declared before the service, so it is destroyed after it: the data and token folders exist
    // for as long as the service does.
    TempDir dir_{true};
    std::unique_ptr<practiceweb::PracticeWeb> web_;
};

}  // namespace tal::test
