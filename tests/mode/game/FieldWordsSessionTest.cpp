// The field around the speaker against the practice server, end to end: the
// nearest monster out of reach, a cell's kind changed and given back, a
// summon that finds nothing, the herald's notice, the fixed caution line,
// the nearest monster's HP in twentieths; and a walk the map does not allow stopped.
#include "support/WordSession.h"
#include "PracticeFieldWords.h"
#include "SampleMap.h"
#include "actor/CGameActor.h"
#include "actor/CMsgEffect.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "network/GamePackets.h"
#include "resource/C3dAttr.h"
#include "ui/controls/UIPcGage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace field_words_session_test {

using namespace tal::practice;

using FieldWordsSession = tal::test::WordSession;

int CellKind(CGameMode& game, int x, int y) {
    const AttrCell* cell = game.world && game.world->attr ? game.world->attr->GetCell(x, y) : nullptr;
    return cell ? cell->type : -1;
}

const char* const kFieldWords = "the field around: \"!reach\", \"!mire N\", \"!mire off\", \"!summon\", "
                                "\"!herald TEXT\", \"!caution\", \"!health\"";

TEST_F(FieldWordsSession, EachWordShowsWhatItChanges) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ProbeChat();
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    const int eastX = player->cellX + 1, eastY = player->cellY;
    const int ownKind = tal::tools::SampleCellType(eastX, eastY);
    ASSERT_EQ(CellKind(*game, eastX, eastY), ownKind);
    // Kinds out of range, garbage and an empty herald send nothing; the
    // summon said after them fences them (the server answers in order).
    for (const char* refused : {"!mire 6", "!mire -1", "!mire x", "!mire 2b", "!mire 99999999999", "!herald"})
        Say(*game, refused);
    Play(*game, {{"!summon", {kSummonResult}, [] { return Printed("dynamic npc not found "); }}});
    EXPECT_EQ(CellKind(*game, eastX, eastY), ownKind);
    EXPECT_FALSE(f.server.HasSent(kCellKind));
    EXPECT_FALSE(f.server.HasSent(kHeraldNotice));

    GetPlayerValues().attackRange = 9;
    UIWindowMgr::GetInstance().m_chatWndShow = 0;
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));
    Play(*game, {
        {"!mire", {kCellKind}, [&] { return CellKind(*game, eastX, eastY) == 1; }},
        {"!mire 3", {}, [&] { return CellKind(*game, eastX, eastY) == 3; }},
        {"!mire off", {}, [&] { return CellKind(*game, eastX, eastY) == ownKind; }},
        {"!herald The ferry leaves at dusk", {kHeraldNotice}, [&] {
             return game->lastNotice.kind == kHeraldNotice && game->lastNotice.text == "The ferry leaves at dusk" &&
                    game->lastNotice.values[0] == kHeraldKind && game->lastNotice.values[1] == kHeraldColour;
         }},
        // The caution's line is a text of the message table, which this
        // headless session has not: the chat window opened is what shows.
        {"!caution", {kCautionLine}, [&] { return UIWindowMgr::GetInstance().m_chatWndShow == 1; }},
        {"!health", {kHealthTwentieths}, [&] {
             for (CGameObject* object : game->world->actors)
                 if (auto* actor = dynamic_cast<CGameActor*>(object);
                     actor && actor->gaugeWnd && actor->gaugeWnd->max1 == 20 && actor->gaugeWnd->cur1 > 0)
                     return true;
             return false;
         }},
        // The player goes for the monster the reach names.
        {"!reach", {kOutOfReach}, [&] {
             return GetPlayerValues().attackRange == kHandReach && player->targetId != 0 &&
                    game->world->GetActorByAID(player->targetId) != nullptr;
         }},
    });
    ExpectTableRowsSent(kFieldWords);
    game->Exit();
    GetPlayerValues().attackRange = 1;
}

bool NumberOver(CGameMode& game, uint32_t gid) {
    for (CGameObject* object : game.world->objects)
        if (auto* number = dynamic_cast<CMsgEffect*>(object); number && number->ownerGid == gid) return true;
    return false;
}

// The neighbour's bolt and burst take HP off the speaker and show their hit
// over him; on the second map the speaker's own bolt comes in the older forms.
TEST_F(FieldWordsSession, ABoltAndABurstHitTheSpeaker) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    // Out of the keeper's reach, whose heal shows its own numbers.
    int awayX = player->cellX + 6;
    while (tal::tools::SampleCellType(awayX, player->cellY) == 1 || tal::tools::SampleCellType(awayX, player->cellY) == 5)
        ++awayX;
    const int awayY = player->cellY;
    player->SendMsg(nullptr, 91, awayX, awayY);
    ASSERT_TRUE(RunUntil(*game, [&] { return player->cellX == awayX && player->cellY == awayY; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(tal::practice::PracticeServer::kWandererGid) != nullptr; }));
    int32_t& hp = GetGameState().m_identity.statusParams[5];
    for (const char* word : {"!bolt", "!burst"}) {
        ASSERT_TRUE(RunUntil(*game, [&] { return !NumberOver(*game, player->gid); }));
        const int32_t before = hp;
        const std::vector<uint16_t> ids = std::string(word) == "!bolt" ? std::vector<uint16_t>{kSkillUse, kSkillHitWide}
                                                                        : std::vector<uint16_t>{kSkillHitAtCell};
        Play(*game, {{word, ids, [&] { return NumberOver(*game, player->gid) && hp == before - kBoltDamage; }}});
    }
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
    player = game->world->GetPlayer();
    ASSERT_TRUE(RunUntil(*game, [&] { return !NumberOver(*game, player->gid); }));
    const int32_t before = hp;
    Play(*game, {{"!bolt", {kSkillUseShort, kSkillHitOld},
                  [&] { return NumberOver(*game, player->gid) && hp == before - kBoltDamage; }}});
    ExpectTableRowsSent("the field around: \"!bolt\", \"!burst\"; on the second map the older forms");
    game->Exit();
}

// A walk onto a cell the map does not allow is stopped where the server has
// the player: the client that sees the ground otherwise goes no further.
TEST_F(FieldWordsSession, AWalkTheMapDoesNotAllowIsStopped) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    const int startX = player->cellX, startY = player->cellY;
    int blockedX = -1, blockedY = -1;
    for (int x = 0; x < 100 && blockedX < 0; ++x)
        for (int y = 0; y < 100 && blockedX < 0; ++y)
            if (tal::tools::SampleCellType(x, y) == 1) blockedX = x, blockedY = y;
    ASSERT_GE(blockedX, 0) << "the sample map has a wall";
    const std::vector<uint8_t> walk = tal::net::BuildMoveRequest(blockedX, blockedY);
    game->GetConnection().Send(static_cast<int>(walk.size()), walk.data());
    ASSERT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(tal::net::kActorStop); }));
    for (int frame = 0; frame < 10; ++frame) Frame(*game);
    EXPECT_EQ(player->cellX, startX);
    EXPECT_EQ(player->cellY, startY);
    ExpectTableRowsSent("a walk onto a cell the map does not allow");
    game->Exit();
}

}  // namespace field_words_session_test
