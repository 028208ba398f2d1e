// The board manager's reply handlers: what each kind of reply leaves in the
// manager, the chat and the board window.
#include <gtest/gtest.h>

#include <json/value.h>

#include <string>
#include <vector>

#include "contents/adventureragency/AdvenPartyBoard.h"
#include "contents/http/CCURLMgr.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "foundation/UserNotice.h"
#include "script/MsgStr.h"
#include "ui/framework/UIPlaceholderWnd.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

using tal::partyboard::AdvenPartyBoard;

// The calls made to the board, in order. It stands outside the fixture because the window is
// created by the window manager through a factory and has no link to the test object.
std::vector<std::string> g_events;

// Window 324 as the board will be: records what the manager asks of it.
class RecordingBoard : public UIPlaceholderWnd, public AdvenPartyBoard {
public:
    // Creation is recorded too, which is how a test tells a reply that opened the board from one
    // that found it open.
    RecordingBoard() : UIPlaceholderWnd("UIAdvenPartyBoardWnd") { g_events.push_back("created"); }
    // Only the manager's two messages; the window manager sends its own.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg != 6 && msg != 60) return 0;
        // Message 6 is recorded with its first argument, as in "msg 6 400"; message 60 is recorded
        // without one.
        g_events.push_back("msg " + std::to_string(msg) + (msg == 6 ? " " + std::to_string(a) : ""));
        return 0;
    }
    void SetPageTotal(int32_t total) override { g_events.push_back("total " + std::to_string(total)); }
    void SetMyRecruitment(const CAdvenPartyInfo& r) override { g_events.push_back("mine " + r.CharName); }
    void SetRecruitingState(bool on) override { g_events.push_back(on ? "state on" : "state off"); }
    void HideStopControl() override { g_events.push_back("hide stop"); }
};

// Feeds reply texts straight to the manager's handlers, with no request sent, and compares three
// things afterwards: the manager's fields, the chat lines and the recorded board calls.
class AgencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Windows left by an earlier test are dropped before the recording class is registered, so
        // the board a reply opens is a RecordingBoard.
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(tal::partyboard::kBoardWindowId, [] { return new RecordingBoard; });
        ASSERT_TRUE(CAdventurerAgencyMgr::CreateInstance());
        mgr = CAdventurerAgencyMgr::GetInstance();
        g_events.clear();
        // The handler holds a pointer to this fixture, so TearDown must take it out before the
        // fixture is destroyed.
        tal::SetChatLineHandler([this](const std::string& text, uint32_t colour) {
            chat.push_back(text + " #" + std::to_string(colour));
        });
    }
    void TearDown() override {
        tal::SetChatLineHandler(nullptr);
        CAdventurerAgencyMgr::DestroyInstance();
        UIWindowMgr::RegisterWindowClass(tal::partyboard::kBoardWindowId, nullptr);
        UIWindowMgr::ResetInstance();
    }
    static AsyncWorkResult Ok() { return AsyncWorkResult{1, "test", "success", true}; }
    // Builds the expected line in the same form as the chat handler, with the colour in decimal:
    // 0xFFFF64 becomes "#16777060" and 0x0000FF becomes "#255".
    static std::string Line(int message, uint32_t colour) { return MsgStr(message) + " #" + std::to_string(colour); }
    void OpenBoard() {
        UIWindowMgr::GetInstance().MakeWindow(tal::partyboard::kBoardWindowId);
        // Opening the board records "created"; it is cleared so that the events hold just what the
        // reply under test causes.
        g_events.clear();
    }

    CAdventurerAgencyMgr* mgr = nullptr;
    std::vector<std::string> chat;
};

TEST_F(AgencyTest, RegistrationRepliesSetTheFlagOrSayItFailed) {
    struct Case {
        const char* name;
        bool ok;
        const char* body;
        bool boardOpen;
        bool recruiting;
        std::vector<std::string> chat;
        std::vector<std::string> events;
    };
    // An accepted reply gives a chat line and either refreshes an open board or opens a closed
    // one, not both. A refusal by Result gives the other line. A reply that cannot be read, or a
    // failed transfer, changes nothing and stays silent.
    const std::vector<Case> cases = {
        {"accepted, board open: refresh", true, R"({"Result":1})", true, true, {Line(3418, 0xFFFF64)}, {"msg 6 400"}},
        {"no Result counts as accepted; a closed board opens", true, "{}", false, true, {Line(3418, 0xFFFF64)},
         {"created"}},
        {"Result 2 refused", true, R"({"Result":2})", true, false, {Line(3417, 0x0000FF)}, {}},
        {"Result 3 refused", true, R"({"Result":3})", true, false, {Line(3417, 0x0000FF)}, {}},
        {"Result of the wrong kind", true, R"({"Result":"1"})", true, false, {}, {}},
        {"not JSON", true, "<html>", true, false, {}, {}},
        {"failed transfer", false, R"({"Result":1})", true, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a board opened by one case would still be open in the next, and "created"
        // would not be recorded there.
        UIWindowMgr::ResetInstance();
        if (c.boardOpen) OpenBoard();
        g_events.clear();
        chat.clear();
        // Cleared before each case, so a true flag afterwards can only come from this reply.
        mgr->recruiting = false;
        AsyncWorkResult r = Ok();
        r.ok = c.ok;
        mgr->OnRegistered(r, c.body);
        EXPECT_EQ(mgr->recruiting, c.recruiting);
        EXPECT_EQ(chat, c.chat);
        EXPECT_EQ(g_events, c.events);
    }
}

TEST_F(AgencyTest, ListRepliesReplaceTheListOnlyWhenWhole) {
    CAdvenPartyInfo kept;
    kept.CharName = "Olwen";
    struct Case {
        const char* name;
        std::string body;
        size_t count;  // SIZE_MAX: the earlier list stays
        std::vector<std::string> events;
    };
    // Eleven records with AID 0 to 10, one more than ten; the comma goes before each record but
    // the first.
    std::string eleven = R"({"Type":1,"data":[)";
    for (int i = 0; i < 11; ++i) eleven += std::string(i ? "," : "") + R"({"CharName":"Brannoc","AID":)" + std::to_string(i) + "}";
    eleven += "]}";
    // An accepted reply opens the board, hands over the total if there is one, then sends message
    // 60. A total of 0 is not handed over. A single bad field or element refuses the whole reply:
    // in the case with the 7, the good record before it is not taken either, and the board is not
    // opened. 4294967296 is 2^32, one more than 32 bits can hold, and the text "10" is not
    // converted to a number.
    const std::vector<Case> cases = {
        {"records and a total", R"({"Type":1,"totalPage":4,"data":[{"CharName":"Brannoc"},{"CharName":"Ysolde"}]})", 2,
         {"created", "total 4", "msg 60"}},
        {"more than ten kept whole, no total", eleven, 11, {"created", "msg 60"}},
        {"absent data: an empty page", R"({"Type":1})", 0, {"created", "msg 60"}},
        {"null data", R"({"Type":1,"data":null,"totalPage":0})", 0, {"created", "msg 60"}},
        {"Type 2 refused", R"({"Type":2,"data":[{}]})", SIZE_MAX, {}},
        {"Type 3 refused", R"({"Type":3,"data":[{}]})", SIZE_MAX, {}},
        {"an element that is not an object", R"({"data":[{"CharName":"A"},7]})", SIZE_MAX, {}},
        {"text where a level goes", R"({"data":[{"MinLV":"10"}]})", SIZE_MAX, {}},
        {"a level beyond 32 bits", R"({"data":[{"MaxLV":4294967296}]})", SIZE_MAX, {}},
        {"a negative account id", R"({"data":[{"AID":-1}]})", SIZE_MAX, {}},
        {"a total of the wrong kind", R"({"totalPage":[1],"data":[]})", SIZE_MAX, {}},
        {"not JSON", "Type=1", SIZE_MAX, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIWindowMgr::ResetInstance();
        g_events.clear();
        // One known record is put in first, so an untouched list can be told from one that was
        // emptied.
        mgr->partyList = {kept};
        mgr->OnPartyList(Ok(), c.body);
        if (c.count == SIZE_MAX) {
            // Fatal, because the next line reads element 0.
            ASSERT_EQ(mgr->partyList.size(), 1u);
            EXPECT_EQ(mgr->partyList[0].CharName, "Olwen");
        } else {
            EXPECT_EQ(mgr->partyList.size(), c.count);
        }
        EXPECT_EQ(g_events, c.events);
    }
}

TEST_F(AgencyTest, RecordsTakeTheReplyDefaultsForAbsentKeys) {
    // The AID tests two things at once: it has a fraction, and it lies above 2147483647, the
    // largest signed 32-bit number. The second record is empty, so each of its fields takes the
    // default.
    mgr->OnPartyList(Ok(), R"({"data":[{"CharName":"Brannoc","AID":4000000000.7,"GID":12,"Healer":0,"MinLV":30},{}]})");
    ASSERT_EQ(mgr->partyList.size(), 2u);
    const CAdvenPartyInfo& a = mgr->partyList[0];
    EXPECT_EQ(a.CharName, "Brannoc");
    EXPECT_EQ(a.AID, 4000000000u);  // a real truncated
    EXPECT_EQ(a.GID, 12u);
    EXPECT_EQ(a.Healer, 0);
    // The three roles that are absent default to 1 and add up to 3, while the Healer of 0 that was
    // sent is kept. In the empty record all four default, which gives 4.
    EXPECT_EQ(a.Tanker + a.Dealer + a.Assist, 3);
    EXPECT_EQ(a.MinLV, 30);
    // MinLV was sent and keeps its 30; the absent MaxLV takes 999 as its default.
    EXPECT_EQ(a.MaxLV, 999);
    EXPECT_EQ(a.Type, 1);
    const CAdvenPartyInfo& b = mgr->partyList[1];
    EXPECT_EQ(b.CharName, "");
    EXPECT_EQ(b.AID, 0u);
    EXPECT_EQ(b.Tanker + b.Healer + b.Dealer + b.Assist, 4);
    // An object in place of the array: its members in key order.
    mgr->OnPartyList(Ok(), R"({"data":{"b":{"CharName":"Ysolde"},"a":{"CharName":"Olwen"}}})");
    ASSERT_EQ(mgr->partyList.size(), 2u);
    // "b" is written first in the text, but "a" is read first, so Olwen leads the list.
    EXPECT_EQ(mgr->partyList[0].CharName, "Olwen");
}

TEST_F(AgencyTest, EscapedAndRawTextsBothArriveInTheCodePage) {
    CCURLMgr::SetCodePage(1252);
    // The same letter arrives once as a JSON escape and once as the raw UTF-8 bytes C3 A9. Both
    // must end as the single byte E9 of code page 1252.
    mgr->OnPartyList(Ok(), "{\"data\":[{\"CharName\":\"Caf\\u00e9\",\"Memo\":\"caf\xC3\xA9\"}]}");
    ASSERT_EQ(mgr->partyList.size(), 1u);
    EXPECT_EQ(mgr->partyList[0].CharName, "Caf\xE9");
    EXPECT_EQ(mgr->partyList[0].Memo, "caf\xE9");
}

TEST_F(AgencyTest, AListBeyondItsBoundKeepsTheFirstRecords) {
    Json::Value data(Json::arrayValue);
    // An empty object is a valid record, since absent keys take defaults, so nothing but the bound
    // can limit this list.
    for (size_t i = 0; i < CAdventurerAgencyMgr::kMaxPartyRecords + 20; ++i) data.append(Json::Value(Json::objectValue));
    // Too many records are no refusal: the parse succeeds and the 20 beyond the bound are left
    // out.
    ASSERT_TRUE(mgr->ParsePartyInfo(data));
    EXPECT_EQ(mgr->partyList.size(), CAdventurerAgencyMgr::kMaxPartyRecords);
}

TEST_F(AgencyTest, OwnRecordRepliesSwitchTheFlag) {
    struct Case {
        const char* name;
        const char* body;
        bool before;
        bool after;
        std::vector<std::string> events;
    };
    // Null or absent data is an accepted answer that means no recruitment: it clears the flag and
    // tells the board. A refusal or an unreadable record leaves the flag as it was and does not
    // open the board.
    const std::vector<Case> cases = {
        {"a record", R"({"Type":1,"data":{"CharName":"Mirelda"}})", false, true, {"created", "mine Mirelda"}},
        {"null data", R"({"Type":1,"data":null})", true, false, {"created", "state off"}},
        {"absent data", R"({})", true, false, {"created", "state off"}},
        {"refused", R"({"Type":2,"data":null})", true, true, {}},
        {"a record of the wrong kind", R"({"data":{"MinLV":[]}})", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIWindowMgr::ResetInstance();
        g_events.clear();
        // The starting flag differs from the expected one wherever the reply should switch it, so
        // a handler that did nothing would fail those cases.
        mgr->recruiting = c.before;
        mgr->OnMyParty(Ok(), c.body);
        EXPECT_EQ(mgr->recruiting, c.after);
        EXPECT_EQ(g_events, c.events);
    }
}

TEST_F(AgencyTest, StopRepliesSpeakOnlyForThePlayersOwnRecruitment) {
    const uint32_t own = 0;  // the identity's account id until a login gives one
    struct Case {
        const char* name;
        uint32_t target;
        bool ok;
        const char* body;
        bool after;
        std::vector<std::string> chat;
        std::vector<std::string> events;
    };
    // The target decides whether the chat speaks, and the reply decides the rest. A removal clears
    // the flag, hides the stop control and refreshes the board for either target. A refusal or
    // failed transfer keeps the flag and speaks for the own target alone, and a reply that is not
    // JSON stays silent even for that one.
    const std::vector<Case> cases = {
        {"own, removed", own, true, R"({"Result":1})", false, {Line(3459, 0xFFFF64)}, {"hide stop", "msg 6 400"}},
        {"another's, removed: silent but cleared", 77, true, "{}", false, {}, {"hide stop", "msg 6 400"}},
        {"own, refused", own, true, R"({"Result":3})", true, {Line(3507, 0x0000FF)}, {}},
        {"another's, refused", 77, true, R"({"Result":2})", true, {}, {}},
        {"own, failed transfer", own, false, "", true, {Line(3507, 0x0000FF)}, {}},
        {"another's, failed transfer", 77, false, "", true, {}, {}},
        {"own, not JSON", own, true, "oops", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIWindowMgr::ResetInstance();
        OpenBoard();
        chat.clear();
        mgr->recruiting = true;
        // The handler compares this with the player's own account id; the reply itself does not
        // say whose recruitment was stopped.
        mgr->stopTargetAid = c.target;
        AsyncWorkResult r = Ok();
        r.ok = c.ok;
        mgr->OnStopRecruiting(r, c.body);
        EXPECT_EQ(mgr->recruiting, c.after);
        EXPECT_EQ(chat, c.chat);
        EXPECT_EQ(g_events, c.events);
    }
}

// Unlike an accepted registration, an accepted leader change does not open a closed board, writes
// no chat line and leaves the recruiting flag alone.
TEST_F(AgencyTest, ALeaderChangeRefreshesAnOpenBoardOnly) {
    mgr->OnChangeMaster(Ok(), R"({"Result":1})");
    EXPECT_TRUE(g_events.empty());  // closed: not opened
    OpenBoard();
    mgr->recruiting = true;
    mgr->OnChangeMaster(Ok(), R"({"Result":2})");
    EXPECT_TRUE(g_events.empty());
    // A missing Result counts as accepted here as well, so the board that is now open gets its
    // refresh.
    mgr->OnChangeMaster(Ok(), "{}");
    EXPECT_EQ(g_events, std::vector<std::string>{"msg 6 400"});
    EXPECT_TRUE(mgr->recruiting);
    EXPECT_TRUE(chat.empty());
}

TEST_F(AgencyTest, StoppingWhileNotRecruitingPostsNothingButAnotherLeadersStopAlwaysAims) {
    mgr->stopTargetAid = 5;
    mgr->recruiting = false;
    mgr->RequestStopRecruiting();
    // The 5 is a marker: had the request gone ahead, the target would have become the player's own
    // id, which is 0 here.
    EXPECT_EQ(mgr->stopTargetAid, 5u);
    mgr->RequestStopRecruitingOf(4000000000u);
    // The flag is still false, so this request does not depend on it, and an id above the signed
    // range is kept whole.
    EXPECT_EQ(mgr->stopTargetAid, 4000000000u);
}

}  // namespace
