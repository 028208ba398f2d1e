// The account's stored settings end to end against the practice web service:
// what each request carries, how replies are taken, and that a save sends
// only the sections that changed.
#include "contents/accountlinkeduserdata/LinkedDataFixture.h"

#include "contents/accountlinkeduserdata/CAccountLinkedUserDataLoadAsyncWork.h"

namespace tal::test {
namespace {

using practiceweb::RecordedRequest;

// Keeps the order and any repeats of the parts, so comparing with a list of names checks the
// sequence as well as the set.
std::vector<std::string> PartNames(const RecordedRequest& r) {
    std::vector<std::string> names;
    for (const auto& p : r.parts) names.push_back(p.name);
    return names;
}

// Adds the account side of the tests to the shared fixture: a scripted load reply, a load that is
// waited for, and the saves picked out of the recorded requests.
class AccountLinkedTest : public LinkedDataTest {
protected:
    // The stored document of the test account, as the service keeps it.
    void Store(const std::string& sections) {
        // The scripted text answers the load route in place of what the service has stored, until
        // ClearScripts. Nothing is written to the service's own store by this.
        web_->Script("/account/load", {200, R"({"Type":1,"data":)" + sections + "}"});
    }
    void LoadNow() {
        Account().Load(kAccountId, kWorld);
        Drain();
    }
    // Picks by path and keeps the order of arrival, so Saves()[1] is the second save. Each call
    // builds a new list, which is why the tests ask again after a Drain.
    std::vector<RecordedRequest> Saves() const {
        std::vector<RecordedRequest> saves;
        for (auto& r : web_->Requests())
            if (r.path == "/account/save") saves.push_back(r);
        return saves;
    }
};

// Every request of the four works: its path and its parts in order, the ids
// unsigned, the token whole, texts in UTF-8.
TEST_F(AccountLinkedTest, EachRequestCarriesItsFieldsInOrder) {
    // Each step is drained before the next is posted. Two workers serve the queue, so without that
    // the requests could arrive in another order, and the cases below are matched to them by
    // position.
    LoadNow();  // nothing stored: Type 2, loaded
    ASSERT_TRUE(Account().IsLoaded());
    CWhisperBlockMgr::Get().Add("Orlen");
    Account().Save();
    Drain();
    Character().Load(kAccountId, kCharacterId, kWorld);  // nothing stored: Type 4
    Drain();
    ASSERT_TRUE(Character().IsLoaded());
    Character().Save();
    Drain();

    struct Case {
        const char* path;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"/account/load", {"AID", "AuthToken", "WorldName"}},
        {"/account/save", {"AID", "AuthToken", "WorldName", "data"}},
        {"/charconfig/load", {"AID", "GID", "AuthToken", "WorldName"}},
        {"/charconfig/save", {"AID", "GID", "AuthToken", "WorldName", "data"}},
    };
    const std::vector<RecordedRequest> requests = web_->Requests();
    // A fatal check, because the loop indexes requests by the position of the case.
    ASSERT_EQ(requests.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const RecordedRequest& r = requests[i];
        EXPECT_EQ(r.path, cases[i].path);
        EXPECT_EQ(PartNames(r), cases[i].parts);
        // The lookups below dereference what Find returns, so a request with other parts is left
        // after its failure is reported.
        if (PartNames(r) != cases[i].parts) continue;
        // 3000000123 does not fit a signed 32-bit number. Printed as signed it would read
        // -1294967173, which this check would catch.
        EXPECT_EQ(r.Find("AID")->value, "3000000123");
        EXPECT_EQ(r.Find("AuthToken")->value, kToken);
        EXPECT_EQ(r.Find("WorldName")->value, kWorldUtf8);
        // Just the two character requests carry a GID; for the account requests Find gives null
        // and the check is passed over.
        if (const auto* gid = r.Find("GID")) { EXPECT_EQ(gid->value, "150001"); }
    }
    ASSERT_TRUE(requests[1].Find("data") && requests[3].Find("data"));
    const Json::Value saved = ParseJson(requests[1].Find("data")->value);
    EXPECT_EQ(saved["data"]["WhisperBlockList"][0].asString(), "Orlen");
    const Json::Value levels = ParseJson(requests[3].Find("data")->value);
    EXPECT_TRUE(levels["data"].isMember("UseSkillInfo")) << "no stored levels: both tables go with the next save";
    EXPECT_TRUE(levels["data"].isMember("HomunSkillInfo"));
}

// Load, apply, change one thing, save: the save holds that section alone, and
// the service keeps the others.
TEST_F(AccountLinkedTest, ASaveSendsOnlyTheChangedSections) {
    // The document has one section for each part the manager applies. The four tab names of
    // UserHotkey_V2 land in Lua tabs 1 to 4: SkillBar_1Tab, SkillBar_2Tab, InterfaceTab,
    // EmotionTab. The emotion list has exactly ten texts, so index 9 is the last one.
    Store(R"({"WhisperBlockList":["Orlen","Braska"],
              "EmotionHotkey":["/hmm","/wave","/cheer","/bow","/nod","/sigh","/gasp","/clap","/shrug","/grin"],
              "UserHotkey_V2":{"SkillBar_1Tab":[{"index":1,"key1":112,"key2":0,"desc":"Quick bar"}],
                               "SkillBar_2Tab":[{"index":-1,"key1":5,"desc":""},{"index":-1,"key1":6,"desc":"Skip"}],
                               "InterfaceTab":[{"index":2,"key1":73,"key2":1,"desc":"Bag"}],
                               "EmotionTab":[]}})");
    CWhisperBlockMgr::Get().Add("Tamsin");  // before the document arrives: kept, not counted
    LoadNow();
    ASSERT_TRUE(Account().IsLoaded());
    EXPECT_TRUE(CWhisperBlockMgr::Get().IsBlocked("Orlen"));
    EXPECT_TRUE(CWhisperBlockMgr::Get().IsBlocked("Tamsin"));
    // Filling the list from the document is not a change either. Tamsin is now in the list but not
    // in the stored document, and goes to the service with the next counted change.
    EXPECT_EQ(CWhisperBlockMgr::Get().GetChangeCount(), 0);
    EXPECT_EQ(GetGameState().m_pingAndEmotions.emotionKeys[9], "/grin");
    EXPECT_EQ(LuaKey(1, 1), "112:0:Quick bar");
    EXPECT_EQ(LuaKey(3, 2), "73:1:Bag");
    // Both records of SkillBar_2Tab have index -1. The first reaches slot -1 with its missing key2
    // read as -1. Had the second been passed on as well, it would have replaced the first and the
    // text would read "6:-1:Skip".
    EXPECT_EQ(LuaKey(2, -1), "5:-1:") << "no slot and no text is passed on; no slot with a text is not";
    EXPECT_EQ(CUserHotkeyMgr::GetInstance()->m_accountDataLoaded, 1);

    // Nothing changed: nothing sent, nothing pending.
    Account().Save();
    Drain();
    EXPECT_TRUE(Saves().empty());
    EXPECT_EQ(Account().GetPendingSaveCount(), 0);

    // From here the load route answers from what the saves have stored. With the script left in
    // place, the login at the end would get the first document again and prove nothing about the
    // saves.
    web_->ClearScripts();
    CWhisperBlockMgr::Get().Add("Quillan");
    Account().Save();
    // The save is counted as pending as soon as it is posted, before a worker's result has been
    // completed. Drain lets the work complete, and both counts must then be back at zero.
    EXPECT_EQ(web::PendingSaveCount(), 1);
    Drain();
    EXPECT_EQ(web::PendingSaveCount(), 0);
    EXPECT_EQ(Account().GetPendingSaveCount(), 0);
    ASSERT_EQ(Saves().size(), 1u);
    const Json::Value sent = ParseJson(Saves()[0].Find("data")->value)["data"];
    // The section is named because its change count is above zero; the hot keys and emotions were
    // loaded but not touched, so they must be absent. Member names come back in key order, so the
    // comparison does not depend on how the save was built.
    EXPECT_EQ(sent.getMemberNames(), std::vector<std::string>{"WhisperBlockList"});
    const Json::Value expected = ParseJson(R"(["Braska","Orlen","Quillan","Tamsin"])");
    EXPECT_EQ(sent["WhisperBlockList"], expected) << "the whole list, in byte order";

    // A second save before the next login sends the section again.
    GetGameState().m_pingAndEmotions.emotionKeys[0] = "/sob";
    Account().Save();
    Drain();
    ASSERT_EQ(Saves().size(), 2u);
    const Json::Value again = ParseJson(Saves()[1].Find("data")->value)["data"];
    EXPECT_EQ(again.getMemberNames(), (std::vector<std::string>{"EmotionHotkey", "WhisperBlockList"}));
    // One text changed, but the section goes as a whole, with all ten.
    EXPECT_EQ(again["EmotionHotkey"].size(), 10u);

    // The service merged the sections: a new login reads all of them back.
    Account().Reset();
    // The reset must empty the list, or the checks after the new load could pass on names left
    // over from before.
    EXPECT_FALSE(CWhisperBlockMgr::Get().IsBlocked("Orlen"));
    LoadNow();
    EXPECT_TRUE(CWhisperBlockMgr::Get().IsBlocked("Quillan"));
    EXPECT_EQ(GetGameState().m_pingAndEmotions.emotionKeys[0], "/sob");
    // "/grin" came from the scripted document, which the service did not store. It can be read
    // back because the second save carried all ten texts.
    EXPECT_EQ(GetGameState().m_pingAndEmotions.emotionKeys[9], "/grin");
}

// Records of the older form are applied with their tabs moved, and the next
// save writes the newer form.
TEST_F(AccountLinkedTest, OlderHotKeyRecordsAreAppliedAndSavedInTheNewerForm) {
    // The older form is one flat array whose tab numbers are moved: 0 to Lua tab 1, 1 to tab 3 and
    // 2 to tab 4. A negative tab, a negative index or an element that is no object drops that
    // record alone; the valid record after them is still applied.
    Store(R"({"UserHotkey":[{"tab":1,"index":2,"key1":70,"key2":0,"desc":"Map"},
                            {"tab":2,"index":0,"key1":49,"desc":"Wave"},
                            {"tab":-1,"index":1,"key1":50,"desc":"gone"},
                            {"tab":0,"index":-1,"key1":51,"desc":"gone"},
                            "not a record",
                            {"tab":0,"index":0,"key1":81,"key2":2,"desc":"Attack"}]})");
    LoadNow();
    ASSERT_TRUE(Account().IsLoaded());
    EXPECT_EQ(LuaKey(3, 2), "70:0:Map") << "tab 1 of the older form is the interface tab";
    EXPECT_EQ(LuaKey(4, 0), "49:-1:Wave") << "tab 2 is the emotion tab; a missing key reads -1";
    EXPECT_EQ(LuaKey(1, 0), "81:2:Attack");
    EXPECT_EQ(LuaKey(1, 1), "");
    EXPECT_EQ(CUserHotkeyMgr::GetInstance()->m_appliedFromServer, 1);

    web_->ClearScripts();
    Account().Save();
    Drain();
    ASSERT_EQ(Saves().size(), 1u);
    const Json::Value sent = ParseJson(Saves()[0].Find("data")->value)["data"];
    // The member list matters for the next check: reading a missing key also gives null, so only
    // the presence of "UserHotkey" here shows that an explicit null was sent for the older form.
    EXPECT_EQ(sent.getMemberNames(), (std::vector<std::string>{"UserHotkey", "UserHotkey_V2"}));
    EXPECT_TRUE(sent["UserHotkey"].isNull());
    const Json::Value& tabs = sent["UserHotkey_V2"];
    EXPECT_EQ(tabs.getMemberNames(),
              (std::vector<std::string>{"EmotionTab", "InterfaceTab", "SkillBar_1Tab", "SkillBar_2Tab"}));
    // The Lua table reports three slots for each tab. Slots without a key are left out, so the one
    // used slot makes an array of one record that carries its own index.
    EXPECT_EQ(tabs["InterfaceTab"], ParseJson(R"([{"index":2,"key1":70,"key2":0,"desc":"Map"}])"));
    EXPECT_EQ(tabs["SkillBar_1Tab"][0]["desc"].asString(), "Attack");
    // An empty tab goes as an empty array. A null value would also count as empty, hence the
    // separate test for the kind.
    EXPECT_TRUE(tabs["SkillBar_2Tab"].isArray() && tabs["SkillBar_2Tab"].empty());
}

// What a reply leaves behind. Replies are handed over as the load work's
// completion does once its transfer succeeded.
TEST_F(AccountLinkedTest, RepliesLeaveTheStateTheirTypeSays) {
    // One reply and the state expected after it. A reply that is not accepted must leave loaded
    // false, no blocked names and no emotion copy.
    struct Case {
        const char* name;
        std::string body;
        bool loaded;
        std::vector<std::string> blocked;
        size_t emotionCopy;  // entries of the loaded emotion copy
        bool ok = true;
    };
    // Twelve texts for ten emotion slots: index 9 takes "j", and "k" and "l" are left over.
    const std::string ten = R"(["a","b","c","d","e","f","g","h","i","j","k","l"])";
    // Acceptance hangs on a numeric Type of 1 or 2, not on what data holds: a Type 1 reply with
    // absent or wrong data still counts as loaded. Type 1 also leaves a copy of the ten emotion
    // texts, even when none were sent, while Type 2 leaves the copy empty.
    const std::vector<Case> cases = {
        {"not JSON", "<html>busy</html>", false, {}, 0},
        {"not an object", "[1,2]", false, {}, 0},
        {"Type 3", R"({"Type":3,"data":{"WhisperBlockList":["Orlen"]}})", false, {}, 0},
        {"Type as text", R"({"Type":"1","data":{"WhisperBlockList":["Orlen"]}})", false, {}, 0},
        {"no Type", R"({"data":{}})", false, {}, 0},
        {"Type 2", R"({"Type":2})", true, {}, 0},
        {"Type 1 without data", R"({"Type":1})", true, {}, 10},
        {"data of the wrong kind", R"({"Type":1,"data":[1]})", true, {}, 10},
        {"list of the wrong kind", R"({"Type":1,"data":{"WhisperBlockList":"Orlen"}})", true, {}, 10},
        {"names and others", R"({"Type":1,"data":{"WhisperBlockList":["Orlen",7,null,"Braska"]}})", true,
         {"Braska", "Orlen"}, 10},
        {"twelve emotion texts", R"({"Type":1,"data":{"EmotionHotkey":)" + ten + "}}", true, {}, 10},
        {"// comment allowed", "// stored\n{\"Type\":2}", true, {}, 0},
        {"failed transfer", R"({"Type":2})", false, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs an unloaded manager, since a reply that comes after a loaded document
        // is ignored.
        Account().Reset();
        GetGameState().m_pingAndEmotions.emotionKeys.assign(10, "keep");
        AsyncWorkResult result;
        result.ok = c.ok;
        Account().OnLoaded(result, kAccountId, kWorld, c.body);
        EXPECT_EQ(Account().IsLoaded(), c.loaded);
        EXPECT_EQ(CWhisperBlockMgr::Get().IsLoaded(), c.loaded);
        // The account id is taken over from an accepted reply only; otherwise it stays 0.
        EXPECT_EQ(Account().GetAccountId(), c.loaded ? kAccountId : 0u);
        const auto& names = CWhisperBlockMgr::Get().Names();
        // The names are held in byte order, so "Braska" comes first although it was sent last. The
        // number and the null between them are skipped without spoiling the list.
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), c.blocked);
        EXPECT_EQ(GetGameState().m_pingAndEmotions.savedEmotionKeys.size(), c.emotionCopy);
        EXPECT_EQ(GetGameState().m_pingAndEmotions.emotionKeys.size(), 10u);
        if (c.emotionCopy && std::string(c.name) != "twelve emotion texts") {
            EXPECT_EQ(GetGameState().m_pingAndEmotions.emotionKeys[0], "keep") << "missing texts stay";
        }
        if (std::string(c.name) == "twelve emotion texts") {
            EXPECT_EQ(GetGameState().m_pingAndEmotions.emotionKeys[9], "j") << "the surplus is ignored";
        }
    }

    // A reply after a document was loaded is not applied; the same document
    // is not asked for again.
    Account().Reset();
    AsyncWorkResult ok;
    ok.ok = true;
    Account().OnLoaded(ok, kAccountId, kWorld, R"({"Type":2})");
    // The second reply names another account and world and holds a blocked name, so any part of it
    // being applied would show in the checks below.
    Account().OnLoaded(ok, 7, "Other", R"({"Type":1,"data":{"WhisperBlockList":["Orlen"]}})");
    EXPECT_EQ(Account().GetAccountId(), kAccountId);
    EXPECT_FALSE(CWhisperBlockMgr::Get().IsBlocked("Orlen"));
    Account().Load(kAccountId, kWorld);
    Drain();
    // The replies above were handed over directly, so an empty request list shows that this Load
    // posted nothing.
    EXPECT_TRUE(web_->Requests().empty());
}

// An error page, a reply past the time-out and a refused token load nothing,
// and nothing is saved while nothing is loaded.
TEST_F(AccountLinkedTest, AFailedLoadLeavesTheSettingsLocal) {
    // When script is false the answer is not used and the service's own route judges the request.
    struct Case {
        const char* name;
        practiceweb::ScriptedAnswer answer;
        bool script;
    };
    // The first two answers carry a body that would load if it were taken, so the refusal has to
    // come from the status or the time-out, not from the content.
    const std::vector<Case> cases = {
        {"status 500 with a document", {500, R"({"Type":2})"}, true},
        {"no answer in time", {200, R"({"Type":2})", "application/json", true}, true},
        {"a token the service refuses", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web_->ClearScripts();
        if (c.script) web_->Script("/account/load", c.answer);
        Account().Reset();
        if (!c.script)
            CAccountLinkedUserDataMgr::SetIdentitySource([] { return web::WebIdentity{}; });
        // A blank identity set above stays in force until TearDown, so a case added after that one
        // would post with it too.
        LoadNow();
        EXPECT_FALSE(Account().IsLoaded());
        // A name added while nothing is loaded stays local and uncounted, and the Save that
        // follows must post nothing.
        CWhisperBlockMgr::Get().Add("Orlen");
        EXPECT_EQ(CWhisperBlockMgr::Get().GetChangeCount(), 0);
        Account().Save();
    }
    Drain();
    // One look at the end covers the saves of all three cases, since the service keeps its
    // requests for the whole test.
    for (const auto& r : web_->Requests()) EXPECT_NE(r.path, "/account/save");
}

// A work taken again from its pool carries nothing of its last request.
TEST_F(AccountLinkedTest, AReusedLoadWorkKeepsNothingOfItsLastRequest) {
    Store(R"({"WhisperBlockList":["Orlen"]})");
    // The work is driven by hand on this thread: Init, Run and Complete are called directly, with
    // no queue or worker between them.
    CAccountLinkedUserDataLoadAsyncWork work;
    // Init takes the id as a signed number, so 3000000123 passes through as -1294967173 and has to
    // be sent as unsigned again.
    work.Init(static_cast<int32_t>(kAccountId), kWorld, Url("/account/load"), kToken);
    work.Run();
    ASSERT_TRUE(work.result.ok);
    ASSERT_NE(work.body.find("Orlen"), std::string::npos);
    // The failing answer has a complete document as its body. The work must drop it, and must not
    // keep the first run's text or its success either.
    web_->Script("/account/load", {500, R"({"Type":1,"data":{"WhisperBlockList":["Braska"]}})"});
    work.Init(static_cast<int32_t>(kAccountId), kWorld, Url("/account/load"), kToken);
    work.Run();
    EXPECT_FALSE(work.result.ok);
    EXPECT_EQ(work.result.message, "unknwon");
    EXPECT_TRUE(work.body.empty());
    work.Complete();
    // The first run was not completed, so its document did not reach the manager, and completing
    // the failed second run must not load one.
    EXPECT_FALSE(Account().IsLoaded());
}

// The list's own rules: every change counted once loaded, bytes compared.
TEST(WhisperBlockList, ChangesAreCountedOnlyOnceLoaded) {
    // This test has no fixture, so it makes and destroys the list itself. Anything left from an
    // earlier test goes first, because CreateInstance answers false while an instance exists.
    CWhisperBlockMgr::DestroyInstance();
    ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
    EXPECT_FALSE(CWhisperBlockMgr::CreateInstance());
    CWhisperBlockMgr& list = CWhisperBlockMgr::Get();
    list.Add("Orlen");
    EXPECT_EQ(list.GetChangeCount(), 0) << "not loaded: not counted";
    list.SetLoaded(true);
    list.Add("Braska");
    // The name is held once, but both calls count. Orlen, added before loading, is the other of
    // the two names.
    list.Add("Braska");
    EXPECT_EQ(list.Names().size(), 2u);
    EXPECT_EQ(list.GetChangeCount(), 2);
    list.Remove("Nobody");
    EXPECT_EQ(list.GetChangeCount(), 3) << "a removal that changes nothing still counts";
    EXPECT_FALSE(list.IsBlocked("braska"));
    list.Add("braska");
    EXPECT_EQ(list.Names().size(), 3u) << "letter case makes another name";
    list.Add(std::string(30, 'x'));
    EXPECT_TRUE(list.IsBlocked(std::string(24, 'x'))) << "a name is at most 24 bytes";
    list.Clear();
    EXPECT_TRUE(list.Names().empty());
    // The count so far: Braska twice, the removal, "braska", the long name and Clear make 6. Clear
    // counts once, however many names it drops.
    EXPECT_EQ(list.GetChangeCount(), 6);
    list.Reset();
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_EQ(list.GetChangeCount(), 0);

    // A stored list of any length fills the set only up to its bound.
    for (size_t i = 0; i <= CWhisperBlockMgr::kMaxNames; ++i) list.Add("Name" + std::to_string(i));
    EXPECT_EQ(list.Names().size(), CWhisperBlockMgr::kMaxNames);
    // The loop offers kMaxNames + 1 names, numbered from 0, so the last one is refused and none
    // already held gives way to it.
    EXPECT_FALSE(list.IsBlocked("Name" + std::to_string(CWhisperBlockMgr::kMaxNames)));
    list.Add("Name0");
    EXPECT_EQ(list.Names().size(), CWhisperBlockMgr::kMaxNames);
    CWhisperBlockMgr::DestroyInstance();
}

}  // namespace
}  // namespace tal::test
