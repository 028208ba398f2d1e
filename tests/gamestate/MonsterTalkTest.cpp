/*
 * Looks up monster actions and talk lines in markup trees that the tests build in memory. A job
 * number leads to a name, the name to an element, and the situation to the lines below it, one of
 * which is picked at random. Monster lines then get the speaker's name in front, while pet lines
 * are returned bare. Element names depend on the service type, so it has to be set before a tree
 * is built and must stay the same during the lookup.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameTopicTestSupport.h"
#include "gamestate/MonsterTalkTables.h"
#include "script/TextScramble.h"
#include "support/Cp949.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace tal::test {
namespace {

// Names the speakers of the talk tests.
class SpeakerHost : public FakeGameTopicHost {
public:
    using FakeGameTopicHost::FakeGameTopicHost;
    // An empty answer stands for a speaker without a name, which is what makes the talk functions
    // show nothing.
    std::string GetActorName(uint32_t id) override {
        auto it = names.find(id);
        return it == names.end() ? std::string() : it->second;
    }
    std::map<uint32_t, std::string> names;
};

class MonsterTalkTest : public GameTopicTest {
protected:
    void SetUp() override {
        GameTopicTest::SetUp();
        // A fixed seed makes the random picks the same in each run.
        std::srand(7);
        speakers.names[50] = "Slime A";
        std::vector<std::string>& jobNames = State().m_lookNames.jobNames.names;
        // Indices 0 to 32000 are valid, so job 32001 is the first one past the end. The name of
        // 1002 is in capitals while the element is called slime, so a lookup works only if the
        // name is lowered first.
        jobNames.assign(32001, "Glubby");
        jobNames[1002] = "SLIME";
    }

    // Element names as the data files hold them for the running service.
    std::string Tag(std::string name) const { return UnscrambleText(name, speakers.serviceType); }
    std::string Element(const std::string& name, const std::string& body) const {
        return "<" + Tag(name) + ">" + body + "</" + Tag(name) + ">";
    }

    // An action number becomes an element name with an underscore in front, so action 12 is found
    // under _12. Entries 5 and 7 each lack one of the two values, and 9 has two values that are
    // not usable numbers as they stand.
    void LoadActions() {
        const std::string xml = Element(
            "Monster_Action_Table",
            Element("slime", Element("_12", Element("action", "3") + Element("loopType", "1")) +
                                 Element("_5", Element("action", "4")) + Element("_7", Element("loopType", "2")) +
                                 Element("_9", Element("action", " x") + Element("loopType", "99999999999"))));
        State().m_markupTrees.monsterSkillInfo.Parse(xml);
    }

    // Two attack lines and two elements named 28 give the random pick a choice. Skill lines lie
    // one level deeper than the others, below the number of the skill.
    void LoadMonsterTalk() {
        const std::string xml = Element(
            "enemy_monster_talk_table",
            Element("slime", "<" + Tag("attack") + ">\tHa!</" + Tag("attack") + ">" + Element("attack", "Ho!\t") +
                                 Element("castskill", Element("28", "Fire!") + Element("29", "No") +
                                                          Element("28", "Burn!")) +
                                 Element("dead", "abc")));
        State().m_markupTrees.monsterTalk.Parse(xml);
    }

    void LoadPetTalk() {
        // Pet lines are stored scrambled, unlike the monster lines above, and the lookup has to
        // turn them back before they are shown.
        auto line = [&](const char* text) {
            std::string stored = text;
            return ScrambleText(stored, speakers.serviceType);
        };
        const std::string xml = Element(
            "monster_talk_table",
            Element("kadalo", Element("full", Element("feeding", line("Yum")) + Element("feeding", line("Nom"))) +
                                  Element("hungry", Element("normal", line("Food?")))) +
                Element("glubby", Element("so_full", Element("levelup", line("Up!")))));
        State().m_markupTrees.petTalk.Parse(xml);
    }

    // Every answer of repeated calls; the random pick must reach each line.
    template <typename Make>
    std::set<std::string> Answers(Make make) {
        // With two lines picked evenly, 64 calls miss one of them with a chance of about 1 in 9 *
        // 10^18. Comparing the whole set also catches a line that should not appear.
        std::set<std::string> seen;
        for (int i = 0; i < 64; ++i) seen.insert(make());
        return seen;
    }

    SpeakerHost speakers{events};
};

TEST_F(MonsterTalkTest, TablesHoldTheirEntries) {
    using namespace tal::monsters;
    ASSERT_EQ(kPetTalkNameCount, 108u);
    // Strictly rising job numbers also rule out that a job is listed twice.
    for (size_t i = 1; i < kPetTalkNameCount; ++i) EXPECT_LT(kPetTalkNames[i - 1].job, kPetTalkNames[i].job);
    // The last three jobs have no entry and fall back to glubby.
    const std::pair<int, const char*> pets[] = {{1010, "kadalo"},       {1040, "KUMARU"}, {1214, "lomaru"},
                                                {2398, "LITTLE_GLUBBY"}, {20424, "notebo"}, {20697, "kakuzu"},
                                                {1002, "glubby"},        {0, "glubby"},     {-1, "glubby"}};
    for (const auto& [job, name] : pets) EXPECT_STREQ(PetTalkNameOf(job), name) << job;

    EXPECT_EQ(kFemaleAddressPairCount, 13u);
    EXPECT_STREQ(MonsterSituationName(6), "dead");
    // Monster situations outside 0 to 6 have no name and give null. Pet situations and hunger
    // grades never leave the caller without one here: past their ends they answer normal and
    // hungry.
    EXPECT_EQ(MonsterSituationName(7), nullptr);
    EXPECT_EQ(MonsterSituationName(-1), nullptr);
    EXPECT_STREQ(PetSituationName(10), "connect");
    EXPECT_STREQ(PetSituationName(11), "normal");
    EXPECT_STREQ(HungerGradeName(4), "so_full");
    EXPECT_STREQ(HungerGradeName(5), "hungry");
}

TEST_F(MonsterTalkTest, MonsterActionsByNameAndNumber) {
    // 77 is a marker that shows whether the loop type was written. When the monster or the number
    // is not found, the result is -1 and the marker stays. When the entry exists but lacks one of
    // its two elements, both results are 0, even if the other one is filled.
    struct Case {
        const char* name;
        int action;
        int motion, loop;
    } cases[] = {
        {"Slime", 12, 3, 1},          // the name is lowered first
        {"slime", 5, 0, 0},           // no loop type: both 0
        {"slime", 7, 0, 0},           // no action: both 0
        {"slime", 9, 0, INT_MAX},     // garbage reads 0, an overlong number is clamped
        {"slime", 13, -1, 77},        // missing action number: loop type untouched
        {"mossel", 12, -1, 77},       // missing monster
        {"", 12, -1, 77},
    };
    for (int service : {1, 0}) {
        speakers.serviceType = service;
        // Loaded again for each service, because the element names in the tree change with it.
        LoadActions();
        for (const Case& c : cases) {
            int loop = 77;
            EXPECT_EQ(State().GetMonsterAction(c.name, c.action, loop), c.motion) << c.name << c.action << service;
            EXPECT_EQ(loop, c.loop) << c.name << c.action << service;
        }
    }
    State().m_markupTrees.monsterSkillInfo.Clear();
    int loop = 77;
    EXPECT_EQ(State().GetMonsterAction("slime", 12, loop), -1);
    EXPECT_EQ(loop, 77);
}

TEST_F(MonsterTalkTest, MonsterTalkPicksALineOfTheSituation) {
    // Job 1002 leads to slime and situation 1 to castskill, where skill 28 selects two lines. The
    // skill matters for that situation, not for an attack. Jobs below 0 or from 32001 on must be
    // turned away before they are used as an index.
    struct Case {
        int job, situation, skill;
        uint32_t speaker;
        std::set<std::string> lines;
    } cases[] = {
        {1002, 0, 0, 50, {"Slime A : Ha!", "Slime A : Ho!"}},      // one tab skipped in front, one cut at the end
        {1002, 1, 28, 50, {"Slime A : Fire!", "Slime A : Burn!"}},  // same-named siblings of the skill element
        {1002, 2, 28, 50, {""}},                                     // another skill situation
        {1002, 1, 30, 50, {""}},
        {1002, 6, 0, 50, {"Slime A : abc"}},  // monster lines are used as stored
        {1002, 4, 0, 50, {""}},
        {1002, 7, 0, 50, {""}},  // no situation name
        {1002, -1, 0, 50, {""}},
        {1002, 0, 0, 51, {""}},  // a speaker without a name shows nothing
        {1003, 0, 0, 50, {""}},  // "glubby" has no entry
        {-5, 0, 0, 50, {""}},
        {32001, 0, 0, 50, {""}},
        {INT_MAX, 0, 0, 50, {""}},
    };
    for (int service : {1, 0}) {
        speakers.serviceType = service;
        LoadMonsterTalk();
        for (const Case& c : cases) {
            // The old text must be gone after a call that finds no line, so an empty result is a
            // real answer and not a leftover.
            std::string out = "stale";
            auto make = [&] {
                State().MakeMonsterTalk(c.job, c.situation, c.skill, out, c.speaker);
                return out;
            };
            EXPECT_EQ(Answers(make), c.lines) << c.job << " " << c.situation << " " << c.skill << " " << service;
        }
    }
}

TEST_F(MonsterTalkTest, PetTalkByKindHungerAndSituation) {
    // Hunger 3 is full and situation 0 is feeding, so job 1010 goes through kadalo, full and
    // feeding to its two lines. Hunger 4 with situation 6 is so_full and levelup. Job 20424 has a
    // name of its own but no element in the tree, and it gets nothing instead of the glubby line.
    struct Case {
        int job, hunger, situation;
        std::set<std::string> lines;
    } cases[] = {
        {1010, 3, 0, {"Yum", "Nom"}},
        {1010, 9, 99, {"Food?"}},  // unknown grade reads "hungry", unknown situation "normal"
        {1010, -1, -1, {"Food?"}},
        {1002, 4, 6, {"Up!"}},  // unlisted kinds are "glubby"
        {20424, 4, 6, {""}},
        {1010, 3, 1, {""}},
        {1010, 0, 0, {""}},
    };
    for (int service : {1, 0}) {
        speakers.serviceType = service;
        LoadPetTalk();
        for (const Case& c : cases) {
            std::string out = "stale";
            auto make = [&] {
                State().MakePetTalk(c.job, c.hunger, c.situation, out);
                return out;
            };
            EXPECT_EQ(Answers(make), c.lines) << c.job << " " << c.hunger << " " << c.situation << " " << service;
        }
    }
}

TEST_F(MonsterTalkTest, ShownTextNamesTheSpeakerAndTurnsTheAddress) {
    CGameState& s = State();
    // The pet's id is missing from the speaker names, so the name must come from the pet itself.
    // Id 61 is known to neither and gives no text at all, whereas an empty line from a known
    // speaker still shows the name.
    s.m_pet.id = 60;
    std::snprintf(s.m_pet.name.data(), s.m_pet.name.size(), "Fluffy");
    struct Case {
        const char* line;
        uint32_t speaker;
        bool substitute;
        std::string shown;
    } cases[] = {
        {"오빠 말고 아빠", 50, true, "Slime A : " + Cp949("언니 말고 엄마")},
        {"형씨다!!", 50, true, "Slime A : " + Cp949("아가씨다!!")},  // longer word, nothing after it lost
        // The short form is turned first, so the long forms never match.
        {"도련님은 형님과", 50, true, "Slime A : " + Cp949("아가씨은 누님과")},
        {"도련님과 아빠", 50, false, "Slime A : " + Cp949("도련님과 아빠")},
        {"\t\tHi\t", 50, false, "Slime A : \tHi"},
        {"Hi", 60, false, "Fluffy : Hi"},  // the player's pet without a name card
        {"Hi", 61, false, ""},
        {"", 50, false, "Slime A : "},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        s.FormatMonsterTalk(Cp949(c.line), out, c.speaker, c.substitute);
        EXPECT_EQ(out, c.shown) << c.line;
    }

    std::string out;
    // The 32 bytes are filled to the end, so the name has to be read by the size of the array and
    // not up to a zero.
    s.m_pet.name.fill('N');  // a name with no room for its zero
    s.FormatMonsterTalk("Hi", out, 60, false);
    EXPECT_EQ(out, std::string(32, 'N') + " : Hi");
    s.m_pet.name.fill('\0');
    s.FormatMonsterTalk("Hi", out, 60, false);
    EXPECT_EQ(out, "");
    s.m_pet.id = -1;
    s.FormatMonsterTalk("Hi", out, 0xFFFFFFFFu, false);
    EXPECT_EQ(out, "");
}

// An element that is never closed is still found, but its text does not count. Cut after the
// action, the motion is 0 and not 3; cut in the loop type, the closed action still gives 3 and the
// loop type 0. The tags are written plain here, which relies on the service type the fixture
// starts with.
TEST_F(MonsterTalkTest, DamagedTablesGiveNoLine) {
    struct Case {
        const char* what;
        std::string xml;
        int motion, loop;
    } cases[] = {
        {"empty", "", -1, 77},
        {"lone bracket", "<", -1, 77},
        {"garbage", std::string("\0\xFF<<>>&&;</>", 12), -1, 77},
        {"cut in the table tag", "<Monster_Action_Tab", -1, 77},
        {"cut after the action", "<Monster_Action_Table><slime><_12><action>3", 0, 0},
        {"cut in the loop type", "<Monster_Action_Table><slime><_12><action>3</action><loopType>1", 3, 0},
        {"closing tags swapped", "<Monster_Action_Table><slime><_12><action>3</loopType></action></_12>", 0, 0},
        {"empty elements", "<Monster_Action_Table><slime><_12><action/><loopType/></_12>", 0, 0},
        {"brackets only", std::string(20000, '<') + std::string(20000, '>'), -1, 77},
    };
    // 5000 open elements inside one another check that depth alone does not break the parser or
    // the lookup.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<a>";
    CGameState& s = State();
    for (const Case& c : cases) {
        // The three trees get the same text. It holds no talk table, so the talk functions must
        // answer empty even where the action is found.
        for (MarkupDocument* tree :
             {&s.m_markupTrees.monsterSkillInfo, &s.m_markupTrees.monsterTalk, &s.m_markupTrees.petTalk})
            tree->Parse(c.xml);
        int loop = 77;
        EXPECT_EQ(s.GetMonsterAction("slime", 12, loop), c.motion) << c.what;
        EXPECT_EQ(loop, c.loop) << c.what;
        std::string out = "stale";
        s.MakeMonsterTalk(1002, 0, 0, out, 50);
        EXPECT_EQ(out, "") << c.what;
        out = "stale";
        s.MakePetTalk(1010, 0, 0, out);
        EXPECT_EQ(out, "") << c.what;
    }
    // Unterminated and very deep trees.
    s.m_markupTrees.monsterTalk.Parse("<enemy_monster_talk_table><slime><dead>bye");
    std::string out;
    s.MakeMonsterTalk(1002, 6, 0, out, 50);
    EXPECT_EQ(out, "Slime A : ");
    s.m_markupTrees.petTalk.Parse(deep);
    s.MakePetTalk(1010, 0, 0, out);
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace tal::test
