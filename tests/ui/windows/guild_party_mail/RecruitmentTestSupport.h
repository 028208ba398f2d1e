/*
 * Puts recorders where the recruitment windows meet the rest of the game, so that a test can drive
 * a window and then read what it asked for. Calls to the agency end up in RecordingAgency, log
 * lines in LoggedLines, and game-mode messages in the fixture's requests, the last only while the
 * code runs inside InGameMode. RecruitmentTest installs the port and the log sink before a test
 * and removes both afterwards, since they are global and the port points into the fixture.
 * Recruitment builds a filled-in record whose fields a test can then change one by one.
 */
#pragma once
// What the recruitment window tests share: a fresh window manager with the
// family's windows, a numbered message table, the player as the tests need
// him, a recorder in place of the board manager, and the game-mode requests
// and chat lines the windows made.
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/recruitment/AgencyPort.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyMgr.h"

#include <functional>
#include <string>
#include <vector>

namespace recruitment_test {

// The defaulted comparison covers all five fields. An expected value can be written as {msg, a, b}
// when the message is not 265, because first and second then stay 0.
struct Request {
    int msg;
    intptr_t a, b;
    uint32_t first = 0, second = 0;  // what a and b point at, for 265
    bool operator==(const Request&) const = default;
};

// Requests are noted but never answered: RequestStopRecruiting raises stops and leaves recruiting
// as it was. A test that needs a changed state sets recruiting or list itself.
class RecordingAgency : public tal::recruit::AgencyPort {
public:
    void RequestPartyList(int32_t page) override { lists.push_back(page); }
    void RequestSearch(const CAdvenPartyInfo& filter, int32_t page) override {
        // The filter is copied, so the entry keeps the values from the moment of the call even if
        // the window edits its filter later.
        searches.push_back({filter, page});
    }
    void RequestMyParty() override { ++myParty; }
    void RequestRegister(const CAdvenPartyInfo& record) override { registered.push_back(record); }
    void RequestStopRecruiting() override { ++stops; }
    bool IsRecruiting() const override { return recruiting; }
    std::vector<CAdvenPartyInfo> GetPartyList() const override { return list; }

    std::vector<int32_t> lists;
    std::vector<std::pair<CAdvenPartyInfo, int32_t>> searches;
    std::vector<CAdvenPartyInfo> registered;
    int myParty = 0;
    int stops = 0;
    bool recruiting = false;
    std::vector<CAdvenPartyInfo> list;
};

// The static sits inside an inline function, so all test files that include this header share one
// vector, and the log sink can reach it without capturing anything.
inline std::vector<std::string>& LoggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

class RecruitmentTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The table has to be on disk before it is loaded on the next line.
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        RegisterGuildPartyMailWindows();
        tal::recruit::SetAgencyPort(&agency);
        UIRequestJoinPartyMgr::CreateInstance();
        LoggedLines().clear();
        tal::SetLogSink([](const std::string& line) { LoggedLines().push_back(line); });
        SetPlayer(40, true);
    }
    void TearDown() override {
        // The sink goes first, so lines logged during the rest of the teardown are not recorded.
        tal::SetLogSink(nullptr);
        UIRequestJoinPartyMgr::DestroyInstance();
        tal::recruit::SetAgencyPort(nullptr);
        GetGameState().m_identity = IdentityState{};
        GetGameState().m_effectWindowWords.partyWord = 0;
        // SetUp does not fill the party list. It is emptied for the sake of tests that add members
        // themselves.
        GetGameState().m_partyLists.party.clear();
        UITest::TearDown();
    }

    // Can be called again in the middle of a test to change the level or the leadership.
    // SetPlayer(40, true) puts 40 in slot 11 and 1 in partyWord; with false partyWord becomes 0.
    static void SetPlayer(int baseLevel, bool leader) {
        CGameState& state = GetGameState();
        state.m_identity.statusParams[11] = baseLevel;
        state.m_identity.accountId = 2000001;
        state.m_identity.characterId = 150001;
        state.m_effectWindowWords.partyWord = leader ? 1 : 0;
        state.SetCharName("Brannoc");
    }

    // Runs body with a game mode present that records every request.
    void InGameMode(const std::function<void()>& body) {
        tal::test::RunInGameMode(body, [this](int msg, intptr_t a, intptr_t b) {
            Request r{msg, a, b};
            // For message 265 both arguments are addresses of 32-bit values that may be gone after
            // the call, so the values are read now. The addresses are then zeroed, because they
            // would differ between runs; a test expects {265, 0, 0, first, second}.
            if (msg == 265) {
                r.first = *reinterpret_cast<const uint32_t*>(a);
                r.second = *reinterpret_cast<const uint32_t*>(b);
                r.a = r.b = 0;
            }
            requests.push_back(r);
            return 0;
        });
    }

    std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        for (const auto& line : mgr().TakePendingChatLines()) texts.push_back(line.text);
        return texts;
    }

    tal::test::TempDir dir{true};
    RecordingAgency agency;
    std::vector<Request> requests;
};

// The account id comes before the character id, and both have the same type, so a swap would
// compile. Fields not set here, such as Healer and Assist, keep the defaults of CAdvenPartyInfo.
inline CAdvenPartyInfo Recruitment(uint32_t aid, uint32_t gid, const char* leader, int minLv, int maxLv, int type) {
    CAdvenPartyInfo r;
    r.AID = aid;
    r.GID = gid;
    r.CharName = leader;
    r.MinLV = minLv;
    r.MaxLV = maxLv;
    r.Type = type;
    r.Tanker = 1;
    r.Dealer = 1;
    r.Memo = "Lanternfen sweep";
    return r;
}

}  // namespace recruitment_test
