// Attacks and hits: an action record queues hit records due at the "atk"
// frame; multi-hits and off-hand hits; delivery with damage digits, the
// zero-damage sign and the miss effect; numbers abbreviated; flinching; and
// a skill hit's queue.
#include "CharacterFixture.h"
#include "3dlib/Matrix.h"
#include "actor/CMsgEffect.h"
#include "actor/CNpc.h"
#include "actor/CPlayer.h"
#include "actor/CSkill.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/PlayerValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using tal::test::CharacterTest;

// Sends attack, hit and number messages to spawned actors and checks what they queue and show. An
// attack puts hit records with due times into the target's delayedMsgs; a test then moves the fake
// clock and calls world.OnProcess, which delivers the hits that are due. Numbers appear as one
// CMsgEffect per digit, listed in the owner's followers. Tests of the display itself skip the
// queue and send the hit or number message straight to the actor. View options, active statuses
// and the multi-hit interval are globals, so the fixture sets them around each test.
class CombatTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        GetActorViewOptions() = ActorViewOptions{};
        // The spacing of a multi-hit's due times comes from this global; the steps of 200 ms
        // expected in MultiHitsAndOffHandHits depend on it.
        g_multiHitInterval = 200;
    }
    void TearDown() override {
        // The miss test leaves status 19 in this global list, where it would turn a later test's
        // zero-damage sign into an effect.
        GetActiveStatuses().clear();
        GetActorViewOptions() = ActorViewOptions{};
        CharacterTest::TearDown();
    }

    // Builds the action record of one attack and sends it as message 11. The hits are queued on
    // the target before the call returns, so a test can look at delayedMsgs at once. Words 7 and 8
    // at -1 give no hit cell, and words 9 and 10 hold the same motion and hurt times as SkillHit.
    void Attack(CGameActor& attacker, uint32_t target, int type, int damage, int count, int offHand = 0) {
        ActionRecord r;
        r.words[1] = damage;
        r.words[2] = offHand;
        r.words[3] = type;
        r.words[4] = static_cast<int32_t>(target);
        r.words[6] = count;
        r.words[7] = r.words[8] = -1;
        r.words[9] = 432;
        r.words[10] = 288;
        attacker.SendMsg(nullptr, 11, reinterpret_cast<intptr_t>(&r));
    }

    // The digits now following an actor, in the order they were made.
    std::vector<CMsgEffect*> Digits(const CGameActor& actor, int style) {
        // Followers are kept by serial, not by pointer. An entry whose object is gone or is no
        // CMsgEffect becomes null in the cast and is passed over. The returned pointers hold only
        // until the digits are removed or the world ends them.
        std::vector<CMsgEffect*> out;
        for (const auto& f : actor.followers)
            if (auto* e = dynamic_cast<CMsgEffect*>(world.FindBySerial(f.serial)); e && e->style == style)
                out.push_back(e);
        return out;
    }
};

TEST_F(CombatTest, AnActionRecordQueuesItsHitAtTheAtkFrame) {
    CNpc* attacker = Monster(100, 9, 10);
    CNpc* target = Monster(200);
    // The clock moves only when a test advances it, so this is also the time at which the attack
    // is handled.
    const uint32_t now = clock.Now();
    Attack(*attacker, 200, 0, 50, 1);
    EXPECT_EQ(attacker->state, CGameActor::kAttack);
    EXPECT_FLOAT_EQ(attacker->attackFrame, tal::tools::kAttackHitFrame) << "the frame of the atk event";
    ASSERT_EQ(target->delayedMsgs.size(), 1u);
    const HitRecord& h = target->delayedMsgs.front();
    EXPECT_EQ(h.message, 26);
    EXPECT_EQ(h.amount, 50);
    EXPECT_EQ(h.sourceGid, 100u);
    // Frame 2 of an action of delay 4.0: 2 x 4 x 24 ms.
    EXPECT_EQ(h.dueTime, now + 192);
    EXPECT_FLOAT_EQ(h.hurtFactor, 1.0f);

    // Not before its time; then a hit with its digits and a flinch.
    clock.Advance(191);
    // At 191 ms the hit is still one millisecond early and must stay queued. The next millisecond
    // reaches the due time exactly, and that is enough to deliver it.
    world.OnProcess();
    EXPECT_EQ(target->delayedMsgs.size(), 1u);
    clock.Advance(1);
    world.OnProcess();
    EXPECT_TRUE(target->delayedMsgs.empty());
    EXPECT_EQ(target->state, CGameActor::kHurt);
    const auto digits = Digits(*target, 14);
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_EQ(digits[0]->curMotion, 0) << "least significant first";
    EXPECT_EQ(digits[1]->curMotion, 5);
    EXPECT_EQ(digits[0]->GetColorWord() & 0xFFFFFFu, 0xFFFFFFu) << "a monster's damage is white";
    // With n = 2 digits, i = 0 gives (2 - 0) x 4 - 4 = 4 and i = 1 gives (2 - 2) x 4 - 4 = -4, so
    // the units stand to the right of the tens.
    EXPECT_EQ(digits[0]->offsetX, 4) << "(n - 2i) x 4 - 4";
    EXPECT_EQ(digits[1]->offsetX, -4);
}

TEST_F(CombatTest, TheDigitsOfANumberHoldTheDigitSprites) {
    CNpc* target = Monster(200);
    // A digit started alone looks its sprites up by name.
    CMsgEffect alone;
    alone.SendMsg(nullptr, 22, 200, 14);
    alone.SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(target->pos), 3, 0);
    CSprRes* spr = alone.GetSprRes();
    CActRes* act = alone.GetActRes();
    ASSERT_NE(spr, nullptr);
    ASSERT_NE(act, nullptr);
    // The lone digit holds its references through the whole test, so these counts include them and
    // the sprites stay loaded between the styles.
    const int sprRefs = spr->RefCount(), actRefs = act->RefCount();
    for (int style : {14, 22, 114}) {
        // 40321 has five different digits with a zero among them; from the least significant up,
        // the motions must be 1, 2, 3, 0, 4.
        target->ShowNumber(40321, 0xFFFFFFFFu, style);
        const auto digits = Digits(*target, style);
        ASSERT_EQ(digits.size(), 5u) << style;
        for (size_t i = 0; i < digits.size(); ++i) {
            EXPECT_EQ(digits[i]->GetSprRes(), spr) << style << " digit " << i;
            EXPECT_EQ(digits[i]->GetActRes(), act) << style << " digit " << i;
            EXPECT_EQ(digits[i]->curMotion, (std::array{1, 2, 3, 0, 4})[i]);
        }
        EXPECT_EQ(spr->RefCount(), sprRefs + 5) << "each digit holds its own reference";
        EXPECT_EQ(act->RefCount(), actRefs + 5);
        for (CMsgEffect* d : digits) world.RemoveObject(d);
        world.OnProcess();
        EXPECT_EQ(spr->RefCount(), sprRefs) << "and gives it back when it goes";
        EXPECT_EQ(act->RefCount(), actRefs);
    }
    // A style without digits takes none, whatever the first digit holds.
    CMsgEffect sign;
    sign.SendMsg(nullptr, 22, 200, 1);
    // The last argument offers the sprites of a started digit, which a style with digit sprites
    // may take over. Style 1 has none, so the sign must end without sprites and the count must not
    // rise.
    sign.StartDigit(target->pos, 3, 0, &alone);
    EXPECT_EQ(sign.GetSprRes(), nullptr);
    EXPECT_EQ(spr->RefCount(), sprRefs);
}

TEST_F(CombatTest, OnlyAStyleWithoutDigitsKeepsThePlaceholderSprites) {
    // The placeholder job named, with the fixtures' monster as its files.
    auto& jobNames = GetGameState().m_lookNames.jobNames.names;
    // The job name table belongs to the global game state, so a copy is kept to put back at the
    // end. Entry 46 needs a table of at least 47 names.
    const std::vector<std::string> keptNames = jobNames;
    if (jobNames.size() <= 46) jobNames.resize(47);
    jobNames[46] = "mossling";
    const auto part = tal::tools::BuildCharacterPart(tal::tools::CharacterPartKind::Monster, 2);
    dir.Write("data/sprite/npc/mossling.spr", part.spr);
    dir.Write("data/sprite/npc/mossling.act", part.act);
    CNpc* target = Monster(200);
    // The constructor alone looks up the placeholder sprites, so the job name and its two files
    // must be in place before this line.
    CMsgEffect plain;
    CSprRes* placeholder = plain.GetSprRes();
    ASSERT_NE(placeholder, nullptr);
    const int refs = placeholder->RefCount();

    target->ShowNumber(12, 0xFFFFFFFFu, 1);
    const auto signs = Digits(*target, 1);
    ASSERT_EQ(signs.size(), 2u);
    for (const CMsgEffect* s : signs) {
        EXPECT_EQ(s->GetSprRes(), placeholder);
        EXPECT_EQ(s->GetActRes(), plain.GetActRes());
    }
    EXPECT_EQ(placeholder->RefCount(), refs + 2);

    target->ShowNumber(345, 0xFFFFFFFFu, 114);
    const auto digits = Digits(*target, 114);
    ASSERT_EQ(digits.size(), 3u);
    for (const CMsgEffect* d : digits) {
        ASSERT_NE(d->GetSprRes(), nullptr);
        EXPECT_NE(d->GetSprRes(), placeholder);
    }
    // The count is still that of the two signs above: the three new digits add nothing to it,
    // although a CMsgEffect starts out with the placeholder.
    EXPECT_EQ(placeholder->RefCount(), refs + 2) << "a digit holds only the digit sprites";
    jobNames = keptNames;
}

TEST_F(CombatTest, ANumberTakesTheSpritesOfTheLastOnlyWhileNamesAnswerAsThen) {
    CNpc* target = Monster(200);
    target->ShowNumber(12, 0xFFFFFFFFu, 14);
    const auto first = Digits(*target, 14);
    ASSERT_EQ(first.size(), 2u);
    CSprRes* spr = first[0]->GetSprRes();
    ASSERT_NE(spr, nullptr);
    // The two digits of 12 are already counted here, so the three of 345 must raise the count by
    // exactly three.
    const int refs = spr->RefCount();
    target->ShowNumber(345, 0xFFFFFFFFu, 14);
    auto all = Digits(*target, 14);
    ASSERT_EQ(all.size(), 5u);
    // New digits go to the end of the list: 0 and 1 belong to 12, and 2 to 4 belong to 345.
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(all[i]->GetSprRes(), spr) << i;
    EXPECT_EQ(spr->RefCount(), refs + 3);

    // The digit names now lead elsewhere: a number asks for them again,
    // though the earlier digits still show.
    const std::string folder = "\xc0\xcc\xc6\xd1\xc6\xae\\";
    // Each pair of names closed by # sends the first name to the second, so the digit .spr and
    // .act names now lead to the msg files.
    dir.Write("data/ResNameTable.txt", folder + "\xbc\xfd\xc0\xda.spr#" + folder + "msg.spr#" + folder +
                                           "\xbc\xfd\xc0\xda.act#" + folder + "msg.act#");
    CResMgr::GetInstance().LoadNameTable();
    target->ShowNumber(6, 0xFFFFFFFFu, 14);
    all = Digits(*target, 14);
    ASSERT_EQ(all.size(), 6u);
    ASSERT_NE(all[5]->GetSprRes(), nullptr);
    EXPECT_NE(all[5]->GetSprRes(), spr);
    EXPECT_EQ(all[5]->GetSprRes(), CResMgr::GetInstance().Get((folder + "msg.spr").c_str()));
    dir.Write("data/ResNameTable.txt", "");
    CResMgr::GetInstance().LoadNameTable();

    // With the last number gone, the next one asks by name too.
    for (CMsgEffect* d : all) world.RemoveObject(d);
    target->ShowNumber(7, 0xFFFFFFFFu, 14);
    all = Digits(*target, 14);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->GetSprRes(), CResMgr::GetInstance().Get((folder + "\xbc\xfd\xc0\xda.spr").c_str()));
}

TEST_F(CombatTest, MultiHitsAndOffHandHits) {
    CNpc* attacker = Monster(100, 9, 10);
    CNpc* target = Monster(200);
    // 1000 damage in 5 hits makes 200 each. The amount2 field carries the running total, 200, 400
    // and so on up to 1000, and the due times lie 200 ms apart.
    Attack(*attacker, 200, 8, 1000, 5);
    ASSERT_EQ(target->delayedMsgs.size(), 5u);
    const uint32_t first = target->delayedMsgs.front().dueTime;
    int i = 0;
    for (const HitRecord& h : target->delayedMsgs) {
        EXPECT_EQ(h.message, 111);
        EXPECT_EQ(h.amount, 200);
        EXPECT_EQ(h.amount2, 200 * (i + 1));
        EXPECT_EQ(h.dueTime, first + 200u * static_cast<uint32_t>(i));
        ++i;
    }

    // An off-hand hit of a job-12 attacker: the further hits at +100, the
    // off-hand one at +350.
    CNpc* other = Monster(300, 11, 10);
    CNpc* dual = Monster(101, 10, 9);
    // Sets the field directly and not through SetJobAndSex, which Monster has already called with
    // the fixtures' monster job.
    dual->job = 12;
    // 300 damage in 3 hits makes 100 each, and the off-hand 40 becomes a fourth record with the
    // total 340. The second and third hits share one due time, +100, instead of following each
    // other at the global interval.
    Attack(*dual, 300, 8, 300, 3, 40);
    ASSERT_EQ(other->delayedMsgs.size(), 4u);
    std::vector<HitRecord> hits(other->delayedMsgs.begin(), other->delayedMsgs.end());
    EXPECT_EQ(hits[1].dueTime, hits[0].dueTime + 100);
    EXPECT_EQ(hits[2].dueTime, hits[0].dueTime + 100);
    EXPECT_EQ(hits[3].dueTime, hits[0].dueTime + 350);
    EXPECT_EQ(hits[3].amount, 40);
    EXPECT_EQ(hits[3].amount2, 340);
}

TEST_F(CombatTest, SpecialHitsAndNumbers) {
    CNpc* target = Monster(200);
    // Hands the hit record straight to the target under its own message number, past the queue, so
    // its effect can be checked without moving the clock.
    auto deliver = [&](int msg, int amount, uint32_t source, int second = 0) {
        HitRecord h;
        h.targetGid = 200;
        h.message = msg;
        h.amount = amount;
        h.sourceGid = source;
        h.cellX = h.cellY = -1;
        h.effectId2 = second;
        target->SendMsg(nullptr, msg, reinterpret_cast<intptr_t>(&h));
    };
    // A type-11 hit forces the amount to 0 and shows kind 13 instead.
    deliver(94, 500, 0);
    EXPECT_TRUE(Digits(*target, 14).empty());
    EXPECT_EQ(Digits(*target, 1).size(), 1u) << "the one-shot sign of kind 13";

    // -29999 plays the sound and shows no number.
    host.waves.clear();
    deliver(26, -29999, 0);
    EXPECT_EQ(host.waves.size(), 1u);
    EXPECT_TRUE(Digits(*target, 0).empty());

    // Dead: numbers but no flinch; message 39 never flinches.
    target->SetState(CGameActor::kDead, 1);
    deliver(26, 7, 0);
    EXPECT_EQ(target->state, CGameActor::kDead);
    // A standing actor could flinch, unlike the dead one above, so staying in kStand here comes
    // from message 39 itself.
    CNpc* alive = Monster(201, 12, 12);
    HitRecord h;
    h.message = 39;
    h.amount = 3;
    h.cellX = h.cellY = -1;
    alive->SendMsg(nullptr, 39, reinterpret_cast<intptr_t>(&h));
    EXPECT_EQ(alive->state, CGameActor::kStand);

    // Abbreviated numbers: 123456789 shows 1, 2, 3 and the millions digit.
    CNpc* big = Monster(202, 13, 13);
    GetActorViewOptions().abbreviateNumbers = 1;
    big->SendMsg(nullptr, 88, 123456789, 0xFFFFFFFF, 14);
    auto digits = Digits(*big, 14);
    ASSERT_EQ(digits.size(), 4u);
    // 123456789 is cut to 123 millions. The list starts at the right end, so the millions sign,
    // motion 11, comes first, followed by 3, 2 and 1.
    EXPECT_EQ(digits[0]->curMotion, 11);
    EXPECT_EQ(digits[1]->curMotion, 3);
    EXPECT_EQ(digits[3]->curMotion, 1);
    GetActorViewOptions().abbreviateNumbers = 0;
    CNpc* capped = Monster(203, 14, 14);
    capped->SendMsg(nullptr, 88, 123456789, 0xFFFFFFFF, 14);
    digits = Digits(*capped, 14);
    // Without abbreviation the number is too large to show and is held at 999999, six digits of 9.
    ASSERT_EQ(digits.size(), 6u);
    for (CMsgEffect* d : digits) EXPECT_EQ(d->curMotion, 9);

    // Style 22 replaces the previous style-22 number.
    capped->SendMsg(nullptr, 88, 5, 0xFFFFFFFF, 22);
    capped->SendMsg(nullptr, 88, 6, 0xFFFFFFFF, 22);
    // The replaced number may stay in the world until it is next processed, so the digits are
    // counted after that.
    world.OnProcess();
    ASSERT_EQ(Digits(*capped, 22).size(), 1u);
    EXPECT_EQ(Digits(*capped, 22)[0]->curMotion, 6);
}

TEST_F(CombatTest, NoticeNumbersArePosedWhenDrawnAndEndWithTheirFrames) {
    CNpc* target = Monster(200);
    target->SendMsg(nullptr, 88, 47, 0xFFFFFFFF, 114);
    const auto digits = Digits(*target, 114);
    ASSERT_EQ(digits.size(), 2u);
    CMsgEffect& digit = *digits[0];
    const float baseY = digit.baseY;

    // 10 frames on, with the owner moved: drawing poses the digit by its age.
    clock.Advance(10 * 24);
    world.OnProcess();
    // The owner moves after the world's tick, so the digit can only have the new position if
    // Render works it out itself.
    target->pos[0] += 10.0f;
    const Matrix view{};
    digit.Render(view);
    EXPECT_FLOAT_EQ(digit.pos[0], target->pos[0]);
    EXPECT_FLOAT_EQ(digit.pos[1], baseY - 0.18f * 10.0f);
    EXPECT_EQ(digit.colorA, 230);
    // At an age of 10 frames of 24 ms the zoom is 5 - 2.4 = 2.6, and the height has changed by
    // 0.18 x 10 = 1.8 from baseY.
    EXPECT_FLOAT_EQ(digit.zoom, 5.0f - 0.24f * 10.0f);

    // Alive through frame 120, gone after it.
    clock.Advance(110 * 24);
    world.OnProcess();
    EXPECT_EQ(Digits(*target, 114).size(), 2u);
    clock.Advance(24);
    world.OnProcess();
    EXPECT_TRUE(Digits(*target, 114).empty());
}

TEST_F(CombatTest, ADigitThatGoesLeavesOnlyItsOwnEntryWithEveryActorClass) {
    // Each class answers message 48 through its own chain of handlers; an
    // ending digit must reach the actor's list whichever class owns it.
    const std::vector<std::pair<const char*, CGameActor*>> owners = {
        {"npc", Monster(200)},
        {"pc", Spawn<CPc>(201)},
        {"player", Spawn<CPlayer>(202)},
        {"skill unit", Spawn<CSkill>(203)},
    };
    for (const auto& [kind, owner] : owners) {
        SCOPED_TRACE(kind);
        owner->ShowNumber(47, 0xFFFFFFFFu, 114);
        const auto digits = Digits(*owner, 114);
        ASSERT_EQ(digits.size(), 2u);
        // The list is checked right after RemoveObject with no world tick between, so the entry
        // must go during the removal itself, and the other digit's entry must remain.
        const uint64_t kept = digits[0]->serial;
        world.RemoveObject(digits[1]);
        ASSERT_EQ(owner->followers.size(), 1u);
        EXPECT_EQ(owner->followers.front().serial, kept);
    }
    // The digits left end with their frames and leave their lists empty.
    clock.Advance(121 * 24);
    world.OnProcess();
    for (const auto& [kind, owner] : owners) EXPECT_TRUE(owner->followers.empty()) << kind;
}

TEST_F(CombatTest, DigitsMadeInTheStorageOfEndedOnesStartAfresh) {
    CNpc* target = Monster(200);
    target->SendMsg(nullptr, 88, 47, 0xFFFFFFFF, 114);
    // These addresses are only compared later and never read through, since the digits they point
    // to have ended by then.
    std::vector<const void*> ended;
    for (CMsgEffect* digit : Digits(*target, 114)) ended.push_back(digit);
    ASSERT_EQ(ended.size(), 2u);
    clock.Advance(121 * 24);
    world.OnProcess();
    ASSERT_TRUE(Digits(*target, 114).empty());

    target->SendMsg(nullptr, 88, 5, 0xFF00FF00, 14);
    const auto digits = Digits(*target, 14);
    ASSERT_EQ(digits.size(), 1u);
    // Without this the checks below would prove little: only a digit in used storage could show
    // values left over from the one before.
    EXPECT_NE(std::find(ended.begin(), ended.end(), digits[0]), ended.end()) << "the ended digits' storage is taken again";
    const CMsgEffect& digit = *digits[0];
    EXPECT_EQ(digit.style, 14);
    EXPECT_EQ(digit.curMotion, 5);
    EXPECT_EQ(digit.ended, 0);
    EXPECT_EQ(digit.drift[0], 0.0f);
    EXPECT_EQ(digit.tickCount, 0);
    EXPECT_EQ(digit.owner, target->serial);
}

TEST_F(CombatTest, NoticeNumbersOfAnActorThatGoesEndAtTheNextTick) {
    CNpc* target = Monster(200);
    target->SendMsg(nullptr, 88, 47, 0xFFFFFFFF, 114);
    std::vector<uint64_t> serials;
    // Serials are kept because the digits will be gone when they are looked up again; a pointer
    // could not be asked safely.
    for (CMsgEffect* digit : Digits(*target, 114)) serials.push_back(digit->serial);
    ASSERT_EQ(serials.size(), 2u);
    clock.Advance(24);
    world.OnProcess();
    // One tick with the owner present shows that the digits outlive an ordinary tick, so their end
    // after the next one comes from the owner's removal.
    ASSERT_NE(world.FindBySerial(serials[0]), nullptr);
    world.RemoveObject(target);
    clock.Advance(24);
    world.OnProcess();
    for (uint64_t serial : serials) EXPECT_EQ(world.FindBySerial(serial), nullptr) << "long before their 120 frames";
}

TEST_F(CombatTest, AMissByAMonsterShowsTheSignOrTheEffect) {
    GetGameState().m_identity.accountId = 500;
    auto* player = new CPlayer;
    world.AddObject(player);
    world.player = player;
    player->SetGid(500);
    CNpc* monster = Monster(100);
    HitRecord h;
    h.message = 26;
    h.amount = 0;
    h.sourceGid = 100;
    h.cellX = h.cellY = -1;
    player->SendMsg(nullptr, 26, reinterpret_cast<intptr_t>(&h));
    EXPECT_EQ(player->missSignCount, 1) << "the zero-damage sign";
    // With status 19 active the same record makes effect 336 instead of the sign, so missSignCount
    // stays at 1.
    GetActiveStatuses().push_back({19});
    effects.made.clear();
    player->SendMsg(nullptr, 26, reinterpret_cast<intptr_t>(&h));
    EXPECT_EQ(player->missSignCount, 1);
    ASSERT_EQ(effects.made.size(), 1u);
    EXPECT_EQ(effects.made[0]->effectId, 336);
    (void)monster;
}

TEST_F(CombatTest, SkillHitsQueueByTheirSkillsRules) {
    CNpc* caster = Monster(100, 9, 10);
    CNpc* target = Monster(200);
    auto cast = [&](int skill, int type, int count, int damage) {
        const SkillHitRecord r = SkillHit(skill, type, 200, 4, count, damage);
        // Emptied before each cast, so that the checks see the hits of that cast alone and an
        // empty queue means that nothing was queued.
        target->delayedMsgs.clear();
        caster->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&r));
    };
    cast(56, 8, 3, 300);
    ASSERT_EQ(target->delayedMsgs.size(), 3u);
    // The first of three hits carries 300 / 3 = 100 as its total.
    EXPECT_EQ(target->delayedMsgs.front().amount2, 100) << "skill 56 shows the count as its level, then totals";
    cast(170, 4, 1, 10);
    ASSERT_EQ(target->delayedMsgs.size(), 1u);
    EXPECT_EQ(target->delayedMsgs.front().message, 93) << "skill 170 turns into type 10";
    const uint32_t before = clock.Now();
    cast(2220, 6, 1, 10);
    ASSERT_EQ(target->delayedMsgs.size(), 1u);
    EXPECT_EQ(target->delayedMsgs.front().message, 111) << "queued with its amount as total";
    // The clock has not moved since before was read, so the hit waits at least a full second from
    // the cast.
    EXPECT_GE(target->delayedMsgs.front().dueTime, before + 1000);
    cast(11, 5, 1, 10);
    ASSERT_EQ(target->delayedMsgs.size(), 1u);
    EXPECT_EQ(target->delayedMsgs.front().message, 96) << "type 5 of an exempt skill goes the general way";
    cast(19, 7, 1, 10);
    EXPECT_TRUE(target->delayedMsgs.empty()) << "type 7 ends at once";
}

}  // namespace
