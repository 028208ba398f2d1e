// A character's skill use levels against the practice web service: replies,
// the registry read for a character without stored levels, what a save
// sends, and that no save files one character's levels under another's ids.
#include "contents/accountlinkeduserdata/LinkedDataFixture.h"

#include "app/ClientInfo.h"
#include "platform/Registry.h"

namespace tal::test {
namespace {

CSkillInfo Skill(int id) {
    CSkillInfo s;
    s.m_id = id;
    return s;
}

class CharacterLinkedTest : public LinkedDataTest {
protected:
    std::vector<Json::Value> SavedDocuments() const {
        std::vector<Json::Value> docs;
        for (const auto& r : web_->Requests())
            if (r.path == "/charconfig/save") docs.push_back(ParseJson(r.Find("data")->value));
        return docs;
    }
    // Hands a reply straight to the manager as if the transfer had succeeded, without the web
    // service. The character id can be changed to play a reply that belongs to somebody else.
    void Apply(const std::string& body, uint32_t gid = kCharacterId) {
        AsyncWorkResult ok;
        ok.ok = true;
        Character().OnLoaded(ok, kAccountId, gid, kWorld, body);
    }
};

TEST_F(CharacterLinkedTest, StoredLevelsAreWrittenIntoTheTables) {
    CGameState& state = GetGameState();
    state.m_skillLists.playerSkills.SetSkillValue(40, 3);
    state.SetHomunSkillValue(8001, 2);
    // Load comes first because replies are matched against the character being loaded. It also
    // posts a real request to the practice service, which the Drain at the end of the test lets
    // finish.
    Character().Load(kAccountId, kCharacterId, kWorld);
    Apply(R"({"Type":1,"data":{"UseSkillInfo":[{"SKID":28,"SKLv":7},{"SKID":6000,"SKLv":4},
              {"SKID":5389,"SKLv":2},{"SKID":31},"text",12,null,{"SKID":"29","SKLv":5}],
              "HomunSkillInfo":{"a":{"HomunSKID":8044,"HomunSKLv":9},"b":{"HomunSKID":8045,"HomunSKLv":9}}}})");
    EXPECT_TRUE(Character().IsLoaded());
    EXPECT_EQ(state.GetSkillValue(28), 7);
    EXPECT_EQ(state.GetSkillValue(5389), 2) << "the last id of the table";
    EXPECT_EQ(state.GetSkillValue(31), 0) << "a missing level reads 0";
    EXPECT_EQ(state.GetSkillValue(29), 0) << "an id of the wrong kind reads 0, which names no skill";
    EXPECT_EQ(state.GetSkillValue(40), 3) << "skills the reply does not name keep their level";
    EXPECT_EQ(state.GetHomunSkillValue(8044), 9) << "an object's members read as the list";
    EXPECT_EQ(state.GetHomunSkillValue(8001), 2);

    // Without the homunculus section its table stays as it is.
    Character().Load(kAccountId, kCharacterId, kWorld);
    Apply(R"({"Type":1,"data":{"UseSkillInfo":null}})");
    // A null skill list is accepted: the character counts as loaded and nothing is written.
    EXPECT_TRUE(Character().IsLoaded());
    EXPECT_EQ(state.GetHomunSkillValue(8044), 9);
    Drain();
}

TEST_F(CharacterLinkedTest, RepliesOfOtherTypesAndBrokenRepliesApplyNothing) {
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        bool idsTaken;
    };
    // The transfer must succeed and the body must parse before the ids are taken. Type decides
    // only afterwards whether the character counts as loaded.
    const std::vector<Case> cases = {
        {"not JSON", "Service Unavailable", true, false},
        {"Type 2", R"({"Type":2,"data":{"UseSkillInfo":[{"SKID":28,"SKLv":7}]}})", true, true},
        {"no Type", R"({"data":{"UseSkillInfo":[{"SKID":28,"SKLv":7}]}})", true, true},
        {"data of the wrong kind", R"({"Type":1,"data":"UseSkillInfo"})", true, true},
        {"failed transfer", R"({"Type":1,"data":{"UseSkillInfo":[{"SKID":28,"SKLv":7}]}})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Manager and skill tables outlive a case, so both are cleared; a level or id left over
        // could hide a wrong result.
        Character().Reset();
        GetGameState().InitSkillValueTables();
        Character().Load(kAccountId, kCharacterId, kWorld);
        AsyncWorkResult result;
        result.ok = c.ok;
        Character().OnLoaded(result, kAccountId, kCharacterId, kWorld, c.body);
        EXPECT_EQ(GetGameState().GetSkillValue(28), 0);
        EXPECT_EQ(Character().GetCharacterId(), c.idsTaken ? kCharacterId : 0u);
        // Only this case has Type 1. Its data is a string, so no levels are applied, yet the load
        // itself is complete.
        EXPECT_EQ(Character().IsLoaded(), std::string(c.name) == "data of the wrong kind");
    }
    Drain();
}

// Nothing stored for the character: this computer's levels (the registry of
// the character's slot) are taken, and both tables go with the next save.
TEST_F(CharacterLinkedTest, WithoutStoredLevelsTheRegistryIsReadAndBothTablesAreMarked) {
    using namespace tal::platform;
    // With no loader set, the levels come from the registry itself, as the 6 read below shows.
    CCharacterLinkedUserDataMgr::SetRegistryLoader(nullptr);
    ::setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
    // Has to follow the change of XDG_CONFIG_HOME, so that the registry is read from the test's
    // own folder.
    ReloadRegistry();
    // The script supplies the name under which a skill's level is stored and says which skills
    // have a level to choose. Here that is id 28 alone.
    dir_.Write("skills.lua",
               "function GetSkillIdName(id) if id == 28 then return 'MEND_LIGHT' end return 'OTHER' .. id end\n"
               "function IsLevelUseSkill(id) return id == 28 end\n");
    ASSERT_TRUE(GetGameState().m_luaMgr->LoadFile("skills", false, true));
    RegKey key = 0;
    ASSERT_TRUE(CreateRegistryKey(HKEY_LOCAL_MACHINE, std::string(kProductRegistryKey) + "\\SkillUseLevelInfo", key));
    int32_t level = 6;
    // The value is named after the skill as the script returns it, followed by 0.
    ASSERT_TRUE(SetRegistryValue(key, "MEND_LIGHT0", REG_DWORD, &level, 4));
    CloseRegistryKey(key);

    Character().Load(kAccountId, kCharacterId, kWorld);
    Drain();  // the service has nothing: Type 4
    EXPECT_TRUE(Character().IsLoaded());
    EXPECT_EQ(GetGameState().GetSkillValue(28), 6);
    // Options 7 and 8 are the marks for the player and homunculus tables. Both are set, so levels
    // found only on this computer reach the service with the next save.
    EXPECT_EQ(GetGameState().GetKeyedOption(7), 1);
    EXPECT_EQ(GetGameState().GetKeyedOption(8), 1);
}

TEST_F(CharacterLinkedTest, ASaveSendsTheMarkedTablesOnly) {
    CGameState& state = GetGameState();
    // Skill 40 goes into tab 1 before 29 goes into tab 0, and 29 and 8002 never get a level. The
    // document must follow the tabs and leave those two out.
    state.m_skillLists.playerSkills.AddTreeSkill(0, Skill(28));
    state.m_skillLists.playerSkills.AddTreeSkill(1, Skill(40));
    state.m_skillLists.playerSkills.AddTreeSkill(0, Skill(29));
    state.m_skillLists.homunSkills = {Skill(8002), Skill(8003)};
    Character().Load(kAccountId, kCharacterId, kWorld);
    // A reply of Type 1 without data is enough to count as loaded, which saving requires, and it
    // changes no level.
    Apply(R"({"Type":1})");
    ASSERT_TRUE(Character().IsLoaded());

    EXPECT_EQ(Character().BuildSaveDocument(), "") << "no mark: nothing to send";
    state.SetKeyedOption(7, 1, 0);
    EXPECT_EQ(ParseJson(Character().BuildSaveDocument()), ParseJson(R"({"data":{"UseSkillInfo":null}})"))
        << "every level 0: the table goes as null";
    // Set in the reverse of tab order, so the expected 28 before 40 cannot come from the order of
    // these calls.
    state.m_skillLists.playerSkills.SetSkillValue(40, 2);
    state.m_skillLists.playerSkills.SetSkillValue(28, 5);
    state.SetHomunSkillValue(8003, 1);
    state.SetKeyedOption(8, 1, 0);
    const std::string text = Character().BuildSaveDocument();
    EXPECT_EQ(ParseJson(text), ParseJson(R"({"data":{"HomunSkillInfo":[{"HomunSKID":8003,"HomunSKLv":1}],
                                                     "UseSkillInfo":[{"SKID":28,"SKLv":5},{"SKID":40,"SKLv":2}]}})"))
        << "tabs in order, skills with a level only";
    // Comparing parsed documents does not see the order of members, so the text itself is
    // searched.
    EXPECT_LT(text.find("HomunSkillInfo"), text.find("UseSkillInfo")) << "members in key order";

    // Two saves after one login both send the marked tables.
    Character().Save();
    Character().Save();
    Drain();
    // The first save must not clear the marks, or the second would have nothing to send.
    EXPECT_EQ(SavedDocuments().size(), 2u);
    EXPECT_EQ(web::PendingSaveCount(), 0);

    // A new login reads them back from the service.
    Character().Reset();
    // With the tables emptied, the levels checked below can only come from what the service
    // stored.
    state.InitSkillValueTables();
    Character().Load(kAccountId, kCharacterId, kWorld);
    Drain();
    EXPECT_EQ(state.GetSkillValue(28), 5);
    EXPECT_EQ(state.GetHomunSkillValue(8003), 1);
}

// Back at character selection the tables belong to the next character: until
// its own reply is applied, nothing is saved, and a late reply for the last
// character is not applied to them.
TEST_F(CharacterLinkedTest, TheNextCharactersLevelsAreNeverFiledUnderTheLastOnesIds) {
    CGameState& state = GetGameState();
    state.SetKeyedOption(7, 1, 0);
    state.m_skillLists.playerSkills.AddTreeSkill(0, Skill(28));
    Character().Load(kAccountId, kCharacterId, kWorld);
    Apply(R"({"Type":1,"data":{"UseSkillInfo":[{"SKID":28,"SKLv":4}]}})");
    ASSERT_TRUE(Character().IsLoaded());

    constexpr uint32_t kNext = 150002;
    // Starting a load drops the loaded state at once, although the tables still hold the last
    // character's levels.
    Character().Load(kAccountId, kNext, kWorld);
    EXPECT_FALSE(Character().IsLoaded());
    // Option 7 is still marked, so the missing loaded state alone keeps this save from being sent.
    Character().Save();
    Apply(R"({"Type":1,"data":{"UseSkillInfo":[{"SKID":28,"SKLv":9}]}})", kCharacterId);
    EXPECT_FALSE(Character().IsLoaded()) << "a reply for the last character";
    // The level stays 4: the late reply with 9 carries the last character's id, while the manager
    // now waits for the next one.
    EXPECT_EQ(state.GetSkillValue(28), 4);
    Drain();
    EXPECT_TRUE(SavedDocuments().empty());
    EXPECT_TRUE(Character().IsLoaded()) << "the next character's own reply (nothing stored: Type 4)";
    EXPECT_EQ(Character().GetCharacterId(), kNext);

    // Ids of 0 post nothing and change nothing.
    const size_t before = web_->Requests().size();
    Character().Load(0, kNext, kWorld);
    Character().Load(kAccountId, 0, kWorld);
    // The refused loads leave the current character loaded; a proper load would have cleared that
    // state first.
    EXPECT_TRUE(Character().IsLoaded());
    Drain();
    EXPECT_EQ(web_->Requests().size(), before);
}

}  // namespace
}  // namespace tal::test
