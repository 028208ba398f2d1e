// What the packet handlers ask of the game mode beside the packets: the
// skill display over an actor, the repeating sounds, the skill lists, the
// whispers and the notices handed on.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/ActorAppear.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "resource/C3dAttr.h"
#include "script/CSkillInfo.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kNoticePlayer = 2200001;
constexpr uint32_t kNoticeCaster = 2200002;
constexpr uint32_t kNoticeTarget = 2200003;

// An actor that keeps the texts shown over it.
class NoticeTextActor : public CGameActor {
public:
    // Swallows every message so that no real actor behaviour runs. For message 7 the argument is a
    // pointer to the text, which is copied at once so the record does not depend on the sender's
    // buffer.
    int64_t SendMsg(CGameObject*, int64_t msg, int64_t a, int64_t, int64_t, int64_t) override {
        if (msg == 7) texts.emplace_back(reinterpret_cast<const char*>(static_cast<intptr_t>(a)));
        return 0;
    }
    std::vector<std::string> texts;
};

class GameModeNoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes kNoticePlayer the player's own account, so the caster and target ids belong to
        // others.
        GetGameState().m_identity.accountId = kNoticePlayer;
        grid.SetSize(20, 20);
        world.attr = &grid;
        mode.world = &world;
    }
    void TearDown() override {
        // The world is declared after the mode and so is destroyed before it. Clearing the pointer
        // here keeps the mode's destructor from meeting a dead world.
        mode.world = nullptr;
        UIWindowMgr::ResetInstance();
        // The filter is a singleton, so a word added by one test would otherwise alter texts in
        // the next.
        CMannerFilter::GetInstance().ClearWords();
    }

    // Must stay above the mode: members are built in declaration order, and the mode takes this
    // object's connection in its initializer.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    C3dAttr grid;
    CWorld world;
};

// Message 86: the skill's name over the caster; skill 335 names its target
// instead, and a few skills show nothing.
TEST_F(GameModeNoticesTest, TheSkillDisplayShowsTheTargetsNameFor335) {
    ASSERT_TRUE(tal::test::AppearOnMap(mode, kNoticeTarget, tal::net::kKindPlayer, 4, 6, 6));
    mode.actorNames[kNoticeTarget] = "Corvath#3";
    NoticeTextActor caster;
    CMode& entry = mode;
    struct Case {
        int skill;
        intptr_t value;
        std::string shown;
    };
    // For skill 335 the value is an actor id: the known target gives "Corvath", with the name cut
    // at the '#', and 999, which has no name, gives nothing. For skill 28 the value 5 leaves no
    // trace in the text. Skills 318 and 492 stay silent.
    const Case cases[] = {
        {335, kNoticeTarget, "Corvath"},
        {335, 999, ""},
        {28, 5, GetSkillName(28)},
        {318, 0, ""},
        {492, 0, ""},
    };
    for (const Case& c : cases) {
        caster.texts.clear();
        entry.SendMsg(86, c.skill, reinterpret_cast<intptr_t>(&caster), c.value, 0);
        // An empty expectation means that no text message was sent at all, not that an empty text
        // was shown.
        EXPECT_EQ(caster.texts, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown})
            << c.skill;
    }
}

TEST_F(GameModeNoticesTest, RepeatingSoundsPlayEveryTermAndStayBounded) {
    mode.AddRepeatingSound("drip.wav", kNoticeCaster, 0, 1000);
    ASSERT_EQ(mode.repeatingSounds.size(), 1u);
    EXPECT_EQ(mode.repeatingSounds[0].term, CGameMode::kMinRepeatTermMs) << "a term of 0 would play every frame";
    mode.RemoveRepeatingSound("drip.wav");
    mode.AddRepeatingSound("drip.wav", kNoticeCaster, 500, 1000);
    mode.AddRepeatingSound("bell.wav", kNoticeCaster, 2000, 1000);
    ASSERT_EQ(mode.repeatingSounds.size(), 2u);
    // The first play is due one term after adding: 1000 + 500 = 1500 for the drip and 1000 + 2000
    // = 3000 for the bell. At 1400 neither is due.
    mode.ReplayRepeatingSounds(1400);
    EXPECT_EQ(mode.repeatingSounds[0].nextPlay, 1500u) << "not due yet";
    // A sound is due at exactly its time, so the drip plays and moves to 2000 while the bell keeps
    // 3000.
    mode.ReplayRepeatingSounds(1500);
    EXPECT_EQ(mode.repeatingSounds[0].nextPlay, 2000u);
    EXPECT_EQ(mode.repeatingSounds[1].nextPlay, 3000u);
    // The drip was due at 2000 but is only looked at now. Its next play counts from the current
    // time, 3100 + 500 = 3600, so missed plays are not made up in a burst.
    mode.ReplayRepeatingSounds(3100);
    EXPECT_EQ(mode.repeatingSounds[0].nextPlay, 3600u);
    EXPECT_EQ(mode.repeatingSounds[1].nextPlay, 5100u);

    mode.RemoveRepeatingSound("drip.wav");
    ASSERT_EQ(mode.repeatingSounds.size(), 1u);
    EXPECT_EQ(mode.repeatingSounds[0].fileName, "bell.wav");

    // A term past half the clock's range waits, across the clock's wrap too.
    mode.repeatingSounds.clear();
    mode.AddRepeatingSound("far.wav", 0, 0xFFFFFFF0u, 1000);
    // In 32 bits 1000 + 0xFFFFFFF0 wraps to 984. A plain comparison would therefore call the sound
    // due at 1016, just 16 ms after it was added. The times run forward through the wrap, and 983
    // is the last millisecond before the term is over.
    for (uint32_t now : {1016u, 0x80000000u, 983u})
        mode.ReplayRepeatingSounds(now);
    EXPECT_EQ(mode.repeatingSounds[0].nextPlay, 1000u + 0xFFFFFFF0u) << "not played";
    // This is 984, the exact end of the term. The next play wraps again, to 968.
    mode.ReplayRepeatingSounds(1000u + 0xFFFFFFF0u);
    EXPECT_EQ(mode.repeatingSounds[0].nextPlay, 1000u + 2 * 0xFFFFFFF0u) << "played after its whole term";
    // One sound is already in the list, so these additions go well past the limit and the size
    // must stop there.
    for (size_t i = 0; i < CGameMode::kMaxRepeatingSounds + 5; ++i) mode.AddRepeatingSound("hum.wav", 0, 100, 0);
    EXPECT_EQ(mode.repeatingSounds.size(), CGameMode::kMaxRepeatingSounds);
}

TEST_F(GameModeNoticesTest, SkillListsReplaceTheListTheirPacketNames) {
    // The fields are set after InitLevelOne so that its starting values cannot overwrite them.
    auto skill = [](int id, int level) {
        CSkillInfo s;
        s.InitLevelOne();
        s.m_id = id;
        s.m_level = level;
        s.m_spCost = 12;
        return s;
    };
    CGameState& state = GetGameState();
    // The packet id picks the list: 0x0235 fills homunSkills, 0x029D mercSkills and 0x010F
    // playerSkills.
    mode.UpdateSkillList(0x0235, {skill(8001, 3), skill(8002, 1)});
    ASSERT_EQ(state.m_skillLists.homunSkills.size(), 2u);
    mode.UpdateSkillList(0x0235, {skill(8003, 2)});
    ASSERT_EQ(state.m_skillLists.homunSkills.size(), 1u) << "replaced, not merged";
    EXPECT_EQ(state.m_skillLists.homunSkills.front().m_id, 8003);
    mode.UpdateSkillList(0x029D, {skill(8201, 1)});
    EXPECT_EQ(state.m_skillLists.mercSkills.size(), 1u);

    mode.UpdateSkillList(0x010F, {skill(28, 5), skill(29, 1)});
    EXPECT_EQ(state.m_skillLists.playerSkills.m_skills.size(), 2u);
    // Skill 29 is already in the player's list and is updated in place, while 31 is new and goes
    // to the end, so the count rises from 2 to 3.
    mode.UpdateOneSkill(skill(29, 4));
    mode.UpdateOneSkill(skill(31, 1));
    ASSERT_EQ(state.m_skillLists.playerSkills.m_skills.size(), 3u);
    EXPECT_EQ(state.m_skillLists.playerSkills.m_skills.back().m_id, 31);
    mode.UpdateSkillList(0x0999, {});
    EXPECT_EQ(state.m_skillLists.playerSkills.m_skills.size(), 3u) << "an id of no list changes nothing";
    state.m_skillLists.playerSkills.m_skills.clear();
    state.m_skillLists.homunSkills.clear();
    state.m_skillLists.mercSkills.clear();
}

TEST_F(GameModeNoticesTest, WhispersAndPassedNoticesAreFiltered) {
    CMannerFilter::GetInstance().AddWord("grub");
    CGameState& state = GetGameState();
    const auto saved = state.m_options.m_isShowWhisperWnd;
    // With the whisper window off, the whisper goes to the chat lines, where the test can read it.
    // The player's setting is put back afterwards.
    state.m_options.m_isShowWhisperWnd = 0;
    const size_t before = UIWindowMgr::GetInstance().PendingChatLines().size();
    mode.ShowWhisper("Brindle", "you grub", false);
    const auto lines = UIWindowMgr::GetInstance().PendingChatLines();
    ASSERT_EQ(lines.size(), before + 1);
    // Searching backwards from position 0 can only match at the start, so this checks the sender
    // prefix.
    EXPECT_EQ(lines.back().text.rfind("Brindle : ", 0), 0u);
    EXPECT_EQ(lines.back().text.find("grub"), std::string::npos);
    state.m_options.m_isShowWhisperWnd = saved;

    mode.OnNotice0B20(3, "grub tide", 9);
    EXPECT_EQ(mode.lastNotice.kind, 0x0B20);
    EXPECT_EQ(mode.lastNotice.text.find("grub"), std::string::npos);
    // The values hold the numeric arguments in order and skip the text, so 9, the third argument,
    // is values[1]. In the next notice the time is kept apart too, which puts 3 at values[2].
    EXPECT_EQ(mode.lastNotice.values[1], 9);
    mode.OnNotice081B(1700000000, 1, 2, 3, 0, 0);
    EXPECT_EQ(mode.lastNotice.time, 1700000000);
    EXPECT_EQ(mode.lastNotice.values[2], 3);
    // The refused kind leaves the last notice untouched, so the 0x081B from the call above is
    // still there. Kind 4 is accepted.
    mode.ShowKindNotice(5, 1);
    EXPECT_EQ(mode.lastNotice.kind, 0x081B) << "kinds past 4 are not this display's";
    mode.ShowKindNotice(4, 11);
    EXPECT_EQ(mode.lastNotice.kind, 4);
}

}  // namespace
