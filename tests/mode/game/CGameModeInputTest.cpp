// The game mode's input step: a left press goes to the object the pick tree
// finds under the pointer, as the player's order for it, or else to the
// ground cell the pointer's ray meets first, with the ground marker.
#include "ActorAppear.h"
#include "3dlib/TrigTables.h"
#include "actor/CMousePointer.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/NumberedMessages.h"
#include "network/CReplayMgr.h"
#include "network/GamePackets.h"
#include "network/SkillPackets.h"
#include "platform/KeyState.h"
#include "resource/C3dAttr.h"
#include "script/CSkillInfo.h"
#include "ui/controls/UINameBalloonText.h"
#include "ui/controls/UIVerticalNameBalloonText.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMenuWnd.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"
#include "world/C3dGround.h"
#include "world/CActorPickNode.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

using tal::test::QueuedConnection;

constexpr uint32_t kOwnId = 500;
constexpr uint32_t kClickedMonsterId = 20001;
constexpr uint32_t kTownsmanId = 30001;
constexpr int kGridCells = 40;
constexpr int kPlayerCell = 20;

class CGameModeInputTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        InitTrigTables();
        mode = std::make_unique<CGameMode>(queued.connection);
        GetCameraOptions() = CameraOptions{};
        GetCameraOptions().snap = 1;
        grid.SetSize(kGridCells, kGridCells);
        world.attr = &grid;
        world.ground = std::make_unique<C3dGround15>();
        world.ground->SetSize(kGridCells / 2, kGridCells / 2);
        world.gameMode = mode.get();
        mode->world = &world;
        mode->view->world = &world;
        GetGameState().m_identity.accountId = kOwnId;
        GetGameState().SetStartPos(kPlayerCell, kPlayerCell, 0);
        GetActorPickRoot().Reset();
    }
    void TearDown() override {
        GetActorPickRoot().Reset();
        world.ClearObjects();
        world.player = nullptr;
        world.attr = nullptr;
        mode->view->world = nullptr;
        mode->world = nullptr;
        mode.reset();
        GetCameraOptions() = CameraOptions{};
        UITest::TearDown();
    }

    // The ground as it stands in `grid`, the player on it and the camera on the player.
    void BuildWorld() {
        world.BuildSceneTree();
        world.CreatePlayer();
        player = world.GetPlayer();
        mode->MakeGroundCursor();
        // The camera as map set-up leaves it, on the player.
        mode->view->Reset();
        mode->view->Build();
    }

    // The heights rise toward larger rows (heights grow downward).
    void Slope(float perUnit) {
        for (int row = 0; row < kGridCells; ++row)
            for (int column = 0; column < kGridCells; ++column) {
                const float z0 = static_cast<float>((row - kGridCells / 2) * grid.cellSize);
                const float z1 = z0 + static_cast<float>(grid.cellSize);
                AttrCell* cell = grid.GetCell(column, row);
                cell->h[0] = cell->h[1] = -perUnit * z0;
                cell->h[2] = cell->h[3] = -perUnit * z1;
            }
    }

    // Where the centre of a cell, on the ground, shows on the screen.
    std::pair<int, int> ScreenOfCell(int column, int row) {
        float at[3] = {};
        EXPECT_TRUE(mode->CellToWorld(column, row, at[0], at[2]));
        at[1] = grid.GetHeight(at[0], at[2]);
        float sx = 0.0f, sy = 0.0f, rhw = 0.0f;
        g_renderer->ProjectPoint(at, mode->view->viewMatrix, &sx, &sy, &rhw);
        return {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
    }

    // The mouse's frame with a left-button message at (x, y), then the input step.
    void Button(int x, int y, uint32_t message) {
        using namespace tal::platform;
        clock.Advance(20);
        GetMouse().OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(x, y));
        GetMouse().OnMessage(nullptr, message, 0, PointLParam(x, y));
        GetMouse().Update();
        mode->ProcessInput();
    }

    // A frame with the button still down and the pointer at (x, y).
    void Hold(int x, int y) {
        using namespace tal::platform;
        clock.Advance(20);
        GetMouse().OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(x, y));
        GetMouse().Update();
        mode->ProcessInput();
    }

    // The cell of the move request sent last; (-1, -1) when the last
    // packet is none.
    std::pair<int, int> SentMove() {
        const std::vector<uint8_t> sent = queued.Sent();
        int x = -1, y = -1;
        if (sent.size() < 5 || !tal::net::ReadMoveRequest(sent.data() + sent.size() - 5, 5, x, y)) return {-1, -1};
        return {x, y};
    }

    // The pick record an actor's drawing leaves: a box from (x1, y1) to (x2, y2).
    static void AddPick(int x1, int y1, int x2, int y2, uint32_t gid, int32_t kind) {
        PickEntry entry;
        entry.x1 = static_cast<float>(x1), entry.x2 = static_cast<float>(x2);
        entry.y1 = static_cast<float>(y1), entry.y2 = static_cast<float>(y2);
        entry.nearDepth = entry.farDepth = 0.5f;
        entry.gid = gid;
        entry.kind = kind;
        GetActorPickRoot().AddObject(entry);
    }

    bool CursorShown() {
        auto* cursor = dynamic_cast<CMousePointer*>(world.FindBySerial(mode->groundCursor));
        return cursor && cursor->visible;
    }

    QueuedConnection queued;
    std::unique_ptr<CGameMode> mode;
    C3dAttr grid;
    CWorld world;
    CPlayer* player = nullptr;
};

// What a press on each kind of pick record orders the player, and that a
// press the world took ends its held attack on release.
TEST_F(CGameModeInputTest, APressOrdersThePlayerByWhatLiesUnderThePointer) {
    BuildWorld();
    ASSERT_TRUE(tal::test::AppearOnMap(*mode, kClickedMonsterId, tal::net::kKindMonster, 1002, 26, 26));
    const auto [groundX, groundY] = ScreenOfCell(kPlayerCell + 2, kPlayerCell + 3);
    int expectX = 0, expectY = 0;
    ASSERT_TRUE(mode->PickCell(groundX, groundY, expectX, expectY));

    struct Case {
        const char* what;
        int32_t object;  // the pick record's object word; -1: no record
        uint32_t id;
        int32_t kind;
        int32_t targetKind;
        uint32_t targetId;
        int32_t holdAfterRelease;
        bool walks;
    };
    const Case cases[] = {
        {"monster", 0, kClickedMonsterId, 1002, CPlayer::kAttackByCell, kClickedMonsterId, 2, false},
        {"item", 1, 7001, 32001, CPlayer::kPickUp, 7001, 0, false},
        {"skill unit", 2, 8001, 141, CPlayer::kSkillUnit, 8001, 2, false},
        {"townsman", 0, kTownsmanId, 120, CPlayer::kNoTarget, 0, 0, false},
        {"companion", 3, 9001, 1002, CPlayer::kNoTarget, 0, 0, false},
        {"the player's own figure", 0, kOwnId, 0, CPlayer::kNoTarget, 0, 0, true},
        {"open ground", -1, 0, 0, CPlayer::kNoTarget, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->targetKind = CPlayer::kNoTarget;
        player->targetId = 0;
        player->attackHold = 0;
        player->lastMoveRequestTime = 0;
        mode->HideGroundCursor(0);
        queued.connection.ClearBuffers();
        GetActorPickRoot().Reset();
        if (c.object >= 0) {
            PickEntry entry;
            entry.x1 = static_cast<float>(groundX - 30), entry.x2 = static_cast<float>(groundX + 30);
            entry.y1 = static_cast<float>(groundY - 60), entry.y2 = static_cast<float>(groundY + 10);
            entry.nearDepth = entry.farDepth = 0.5f;
            entry.gid = c.id;
            entry.kind = c.kind;
            entry.flags[0] = c.object;
            GetActorPickRoot().AddObject(entry);
        }
        clock.Advance(400);  // past the player's move gate
        Button(groundX, groundY, tal::platform::WM_LBUTTONDOWN);
        EXPECT_EQ(player->targetKind == CPlayer::kAttackByPosition ? CPlayer::kAttackByCell : player->targetKind,
                  c.targetKind);
        EXPECT_EQ(player->targetId, c.targetId);
        EXPECT_EQ(SentMove(), c.walks ? std::make_pair(expectX, expectY) : std::make_pair(-1, -1));
        EXPECT_EQ(CursorShown(), c.walks) << "the ground marker shows where a walk goes";
        Button(groundX, groundY, tal::platform::WM_LBUTTONUP);
        EXPECT_EQ(player->attackHold, c.holdAfterRelease) << "the release ends a held attack";
    }
}

// A press on a townsman asks to talk with it; on another player nothing is sent.
TEST_F(CGameModeInputTest, APressOnATownsmanAsksToTalk) {
    BuildWorld();
    const auto [px, py] = ScreenOfCell(kPlayerCell + 2, kPlayerCell + 3);
    struct Case {
        const char* what;
        uint32_t id;
        int32_t job;
        std::vector<uint8_t> sent;
    };
    const Case cases[] = {
        {"townsman", kTownsmanId, 120, {0x90, 0x00, 0x31, 0x75, 0x00, 0x00, 0x01}},
        {"another player", 600, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queued.connection.ClearBuffers();
        GetActorPickRoot().Reset();
        AddPick(px - 30, py - 60, px + 30, py + 10, c.id, c.job);
        clock.Advance(400);
        Button(px, py, tal::platform::WM_LBUTTONDOWN);
        EXPECT_EQ(queued.Sent(), c.sent);
        Button(px, py, tal::platform::WM_LBUTTONUP);
    }
}

// A gate is an unseen townsman that works when walked onto: a press on its
// pick box, wherever in the box, walks to the gate's own cell and asks
// nothing of it; a townsman one can see is talked to.
TEST_F(CGameModeInputTest, APressOnAGateWalksOntoItsCell) {
    BuildWorld();
    const int gateX = kPlayerCell + 4, gateY = kPlayerCell + 5;
    const auto [px, py] = ScreenOfCell(kPlayerCell + 2, kPlayerCell + 3);
    struct Case {
        const char* what;
        uint32_t id;
        int16_t job;
        bool walks;
    };
    const Case cases[] = {
        {"gate", 30101, 45, true},
        {"sized gate", 30102, 111, true},
        {"townsman", 30103, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(tal::test::AppearOnMap(*mode, c.id, tal::net::kKindNpc, c.job, gateX, gateY));
        queued.connection.ClearBuffers();
        player->lastMoveRequestTime = 0;
        GetActorPickRoot().Reset();
        AddPick(px - 50, py - 50, px + 50, py + 50, c.id, c.job);
        clock.Advance(400);
        Button(px, py, tal::platform::WM_LBUTTONDOWN);
        if (c.walks) {
            EXPECT_EQ(SentMove(), std::make_pair(gateX, gateY)) << "the gate's cell, not the one under the pointer";
        } else {
            EXPECT_EQ(queued.Sent(), (std::vector<uint8_t>{0x90, 0x00, static_cast<uint8_t>(c.id & 0xFF),
                                                           static_cast<uint8_t>(c.id >> 8), 0x00, 0x00, 0x01}));
        }
        Button(px, py, tal::platform::WM_LBUTTONUP);
    }
}

// Holding the button on the ground walks on toward the pointer, but does
// not ask again for the cell the player already walks to.
TEST_F(CGameModeInputTest, HoldingTheButtonWalksOnTowardThePointer) {
    BuildWorld();
    const auto [x1, y1] = ScreenOfCell(kPlayerCell + 2, kPlayerCell + 2);
    const auto [x2, y2] = ScreenOfCell(kPlayerCell - 3, kPlayerCell + 4);
    clock.Advance(400);
    Button(x1, y1, tal::platform::WM_LBUTTONDOWN);
    EXPECT_EQ(SentMove(), std::make_pair(kPlayerCell + 2, kPlayerCell + 2));
    queued.connection.ClearBuffers();
    Hold(x2, y2);
    EXPECT_EQ(SentMove(), std::make_pair(-1, -1)) << "the player's request gate holds it back";
    clock.Advance(400);
    Hold(x2, y2);
    EXPECT_EQ(SentMove(), std::make_pair(kPlayerCell - 3, kPlayerCell + 4));
    // The server's walk there makes it the player's destination.
    player->cellX = kPlayerCell - 3, player->cellY = kPlayerCell + 4;
    queued.connection.ClearBuffers();
    clock.Advance(400);
    Hold(x2, y2);
    EXPECT_EQ(SentMove(), std::make_pair(-1, -1));
    Button(x2, y2, tal::platform::WM_LBUTTONUP);
    clock.Advance(400);
    Hold(x1, y1);
    EXPECT_EQ(SentMove(), std::make_pair(-1, -1)) << "a moving pointer without the button asks for nothing";
}

// A release whose press a window took is the window's: the player's held
// attack goes on.
TEST_F(CGameModeInputTest, AReleaseAfterAWindowsPressLeavesTheAttackAlone) {
    BuildWorld();
    player->attackHold = 1;
    player->targetKind = CPlayer::kAttackByCell;
    Listed(0, 0, 200, 200);
    Button(50, 50, tal::platform::WM_LBUTTONDOWN);
    Button(50, 50, tal::platform::WM_LBUTTONUP);
    EXPECT_EQ(player->attackHold, 1);
}

// On a slope the ray meets the ground where the pointer shows it; a level
// plane at the player's height lies cells away from there.
TEST_F(CGameModeInputTest, TheGroundCellFollowsTheHeightsUnderThePointer) {
    Slope(0.5f);
    BuildWorld();
    struct Cell {
        int x, y;
    };
    // (20, 20), under the camera, lies in the screen's column through it.
    for (const Cell target : {Cell{22, 25}, Cell{17, 26}, Cell{24, 15}, Cell{20, 20}}) {
        SCOPED_TRACE(testing::Message() << target.x << "," << target.y);
        const auto [sx, sy] = ScreenOfCell(target.x, target.y);
        int x = -1, y = -1;
        ASSERT_TRUE(mode->PickCell(sx, sy, x, y));
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(target.x, target.y));
        if (target.y == kPlayerCell) continue;
        // The level plane through the player's feet.
        float feet[3] = {};
        ASSERT_TRUE(player->GetWorldPosition(feet));
        const Vector3 eye = mode->view->invViewMatrix.TransformPoint({0.0f, 0.0f, 0.0f});
        const float origin[3] = {eye.x, eye.y, eye.z};
        Ray ray;
        g_renderer->ScreenToRay(sx, sy, origin, mode->view->invViewMatrix, &ray);
        const float t = (feet[1] - ray.origin.y) / ray.direction.y;
        int flatX = 0, flatY = 0;
        ASSERT_TRUE(mode->WorldToCell(ray.origin.x + ray.direction.x * t, ray.origin.z + ray.direction.z * t, flatX,
                                      flatY));
        EXPECT_NE(std::make_pair(flatX, flatY), std::make_pair(target.x, target.y)) << "the case tells the two apart";
    }
    int x = 0, y = 0;
    EXPECT_FALSE(mode->PickCell(g_renderer->width / 2, -100000, x, y)) << "a ray into the sky meets no cell";
}

}  // namespace

namespace name_plate_test {

std::vector<UINameBalloonText*> Plates() {
    std::vector<UINameBalloonText*> plates;
    for (UIWindow* window : UIWindowMgr::GetInstance().Windows())
        if (auto* plate = dynamic_cast<UINameBalloonText*>(window)) plates.push_back(plate);
    return plates;
}

}  // namespace name_plate_test

// The actor under the pointer gets one name plate under its feet, from its
// card when the server sent one, masked where a word is forbidden; items,
// the player's own figure and open ground get none.
TEST_F(CGameModeInputTest, TheActorUnderThePointerShowsItsNamePlate) {
    using name_plate_test::Plates;
    BuildWorld();
    ASSERT_TRUE(tal::test::AppearOnMap(*mode, kClickedMonsterId, tal::net::kKindMonster, 1002, 26, 26));
    ASSERT_TRUE(tal::test::AppearOnMap(*mode, kTownsmanId, tal::net::kKindNpc, 120, 22, 22));
    mode->actorNames[kClickedMonsterId] = "Fen Lurker#2";
    mode->actorNameCards.SetCard(kTownsmanId, "Orrin Vale", "", "", "", "", "Lantern Hall", 0);
    CMannerFilter::GetInstance().AddWord("lurker");

    struct Case {
        const char* what;
        int32_t object;
        uint32_t id;
        const char* firstLine;  // null: no plate shown
    };
    const Case cases[] = {
        {"monster by its name, cut at the hash and masked", 0, kClickedMonsterId, "Fen ******"},
        {"townsman by his card", 0, kTownsmanId, "Lantern Hall"},
        {"an item", 1, kClickedMonsterId, nullptr},
        {"the player's own figure", 0, kOwnId, nullptr},
        {"open ground", -1, 0, nullptr},
    };
    const int pointerX = 200, pointerY = 150;
    GetMouse().OnMessage(nullptr, tal::platform::WM_MOUSEMOVE, 0, tal::platform::PointLParam(pointerX, pointerY));
    GetMouse().Update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetActorPickRoot().Reset();
        if (c.object >= 0) {
            PickEntry entry;
            entry.x1 = pointerX - 30.0f, entry.x2 = pointerX + 30.0f;
            entry.y1 = pointerY - 60.0f, entry.y2 = pointerY + 10.0f;
            entry.nearDepth = entry.farDepth = 0.5f;
            entry.gid = c.id;
            entry.flags[0] = c.object;
            GetActorPickRoot().AddObject(entry);
        }
        mode->UpdateHoverNamePlate();
        const std::vector<UINameBalloonText*> plates = Plates();
        ASSERT_LE(plates.size(), 1u) << "one plate serves every actor";
        if (!c.firstLine) {
            EXPECT_TRUE(plates.empty() || !plates[0]->shown);
            continue;
        }
        ASSERT_EQ(plates.size(), 1u);
        ASSERT_TRUE(plates[0]->shown);
        ASSERT_FALSE(plates[0]->lines.empty());
        EXPECT_EQ(plates[0]->lines[0], c.firstLine);
        const CGameActor* actor = world.GetActorByAID(c.id);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(plates[0]->x + plates[0]->width / 2, actor->screenX) << "centred under the actor";
        EXPECT_GT(plates[0]->y, actor->screenY);
    }
    CMannerFilter::GetInstance().ClearWords();

    // Styles 2 and 3 stand the plate upright.
    mode->namePlateStyle = 2;
    GetActorPickRoot().Reset();
    PickEntry entry;
    entry.x1 = pointerX - 30.0f, entry.x2 = pointerX + 30.0f;
    entry.y1 = pointerY - 60.0f, entry.y2 = pointerY + 10.0f;
    entry.nearDepth = entry.farDepth = 0.5f;
    entry.gid = kTownsmanId;
    GetActorPickRoot().AddObject(entry);
    mode->UpdateHoverNamePlate();
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    ASSERT_EQ(Plates().size(), 1u) << "the lying plate went";
    EXPECT_NE(dynamic_cast<UIVerticalNameBalloonText*>(Plates()[0]), nullptr);
    EXPECT_TRUE(Plates()[0]->shown);
}

// The plate lies in the world, beneath the windows; an actor that a window
// covers at the pointer gets none, since the pointer is on the window.
TEST_F(CGameModeInputTest, TheNamePlateLiesBeneathTheWindowsAndNoneShowsThroughOne) {
    using name_plate_test::Plates;
    BuildWorld();
    ASSERT_TRUE(tal::test::AppearOnMap(*mode, kTownsmanId, tal::net::kKindNpc, 120, 22, 22));
    mode->actorNames[kTownsmanId] = "Orrin Vale";
    const int pointerX = 200, pointerY = 150;
    GetMouse().OnMessage(nullptr, tal::platform::WM_MOUSEMOVE, 0, tal::platform::PointLParam(pointerX, pointerY));
    GetMouse().Update();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* panel = new UIFrameWnd;
    panel->Create(120, 80);
    panel->Move(pointerX - 60, pointerY - 40);
    windows.AddWindow(panel);
    panel->SetShow(1);
    auto hover = [&] {
        GetActorPickRoot().Reset();
        PickEntry entry;
        entry.x1 = pointerX - 30.0f, entry.x2 = pointerX + 30.0f;
        entry.y1 = pointerY - 60.0f, entry.y2 = pointerY + 10.0f;
        entry.nearDepth = entry.farDepth = 0.5f;
        entry.gid = kTownsmanId;
        GetActorPickRoot().AddObject(entry);
        mode->ProcessInput();
        mode->UpdateHoverNamePlate();
    };
    hover();
    EXPECT_TRUE(Plates().empty() || !Plates()[0]->shown) << "the window has the pointer";
    panel->Move(pointerX + 100, pointerY + 100);
    hover();
    ASSERT_EQ(Plates().size(), 1u);
    EXPECT_TRUE(Plates()[0]->shown);
    const auto& list = windows.Windows();
    EXPECT_LT(std::distance(list.begin(), std::find(list.begin(), list.end(), Plates()[0])),
              std::distance(list.begin(), std::find(list.begin(), list.end(), panel)))
        << "beneath the window made before it";
    EXPECT_EQ(Plates()[0]->drawLayer, UIWindowMgr::kWorldLayer);
}

// A skill used from a window: on oneself it goes at once; a target or ground
// skill waits for the next press on the world, which picks the actor or the
// cell; a right press or a replay lets it go.
TEST_F(CGameModeInputTest, ASkillFromAWindowGoesAtOnceOrWaitsForItsAim) {
    BuildWorld();
    ASSERT_TRUE(tal::test::AppearOnMap(*mode, kClickedMonsterId, tal::net::kKindMonster, 1002, 26, 26));
    const auto [groundX, groundY] = ScreenOfCell(kPlayerCell + 2, kPlayerCell + 3);
    int cellX = 0, cellY = 0;
    ASSERT_TRUE(mode->PickCell(groundX, groundY, cellX, cellY));
    CMode& asMode = *mode;
    auto modeMsg = [&](int msg, intptr_t a, intptr_t b) { return asMode.SendMsg(msg, a, b, 0, 0); };
    auto skillOf = [](int id, int type) {
        CSkillInfo skill;
        skill.m_id = id;
        skill.m_type = type;
        skill.m_level = 5;
        return skill;
    };

    // On oneself: the request goes now, with the level asked for.
    queued.connection.ClearBuffers();
    const CSkillInfo self = skillOf(28, 4);
    EXPECT_EQ(modeMsg(113, reinterpret_cast<intptr_t>(&self), 3), 1);
    const std::vector<uint8_t> sent = queued.Sent();
    uint16_t level = 0, skillId = 0;
    uint32_t target = 0;
    ASSERT_TRUE(tal::net::ReadSkillOnActorRequest(sent.data(), static_cast<int>(sent.size()), level, skillId, target));
    EXPECT_EQ(skillId, 28);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(target, kOwnId);
    EXPECT_EQ(modeMsg(95, 0, 0), 0);

    struct Case {
        const char* what;
        int type;
        int aimKind;
        bool onMonster;
        int32_t targetKind;
    };
    const Case cases[] = {
        {"an enemy skill aimed at the monster", 1, 2, true, CPlayer::kSkillOnActor},
        {"a support skill aimed at the monster", 16, 4, true, CPlayer::kSkillOnActor},
        {"a ground skill aimed at a cell", 2, 1, false, CPlayer::kSkillOnCell},
        {"an enemy skill pressed on open ground lets go", 1, 2, false, CPlayer::kNoTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->targetKind = CPlayer::kNoTarget;
        player->targetId = 0;
        GetActorPickRoot().Reset();
        const CSkillInfo skill = skillOf(40 + c.type, c.type);
        modeMsg(113, reinterpret_cast<intptr_t>(&skill), 2);
        EXPECT_EQ(modeMsg(95, 0, 0), c.aimKind);
        if (c.onMonster) {
            PickEntry entry;
            entry.x1 = groundX - 30.0f, entry.x2 = groundX + 30.0f;
            entry.y1 = groundY - 60.0f, entry.y2 = groundY + 10.0f;
            entry.nearDepth = entry.farDepth = 0.5f;
            entry.gid = kClickedMonsterId;
            entry.kind = 1002;
            GetActorPickRoot().AddObject(entry);
        }
        clock.Advance(400);
        Button(groundX, groundY, tal::platform::WM_LBUTTONDOWN);
        Button(groundX, groundY, tal::platform::WM_LBUTTONUP);
        EXPECT_EQ(modeMsg(95, 0, 0), 0) << "one press ends the aim";
        EXPECT_EQ(player->targetKind, c.targetKind);
        if (c.targetKind == CPlayer::kNoTarget) continue;
        EXPECT_EQ(player->skillId, 40 + c.type);
        EXPECT_EQ(player->skillLevel, 2);
        if (c.onMonster) EXPECT_EQ(player->targetId, kClickedMonsterId);
        else EXPECT_EQ(std::make_pair(player->skillCellX, player->skillCellY), std::make_pair(cellX, cellY));
    }

    // A right press lets the aim go; a replay being played uses nothing.
    const CSkillInfo enemy = skillOf(41, 1);
    modeMsg(113, reinterpret_cast<intptr_t>(&enemy), 2);
    ASSERT_EQ(modeMsg(95, 0, 0), 2);
    clock.Advance(20);
    GetMouse().OnMessage(nullptr, tal::platform::WM_RBUTTONDOWN, 0, tal::platform::PointLParam(groundX, groundY));
    GetMouse().Update();
    mode->ProcessInput();
    EXPECT_EQ(modeMsg(95, 0, 0), 0);
    g_replayPlaying = 1;
    EXPECT_EQ(modeMsg(113, reinterpret_cast<intptr_t>(&enemy), 2), 0);
    g_replayPlaying = 0;
    EXPECT_EQ(modeMsg(95, 0, 0), 0);
}

// A party member picked from a party list takes the skill waiting for its
// target; the player only a skill that may aim at oneself. With Alt held the
// pick takes nothing and the skill keeps waiting.
TEST_F(CGameModeInputTest, APartyMemberPickedFromAListTakesTheWaitingSkill) {
    BuildWorld();
    CMode& asMode = *mode;
    auto modeMsg = [&](int msg, intptr_t a, intptr_t b) { return asMode.SendMsg(msg, a, b, 0, 0); };
    constexpr uint32_t kMateId = 0x0A0B0C0D;
    const struct {
        const char* what;
        int type;
        bool alt, self, used;
    } cases[] = {
        {"an enemy skill on a member", 1, false, false, true},
        {"a support skill on a member", 16, false, false, true},
        {"a support skill on oneself", 16, false, true, true},
        {"an enemy skill never on oneself", 1, false, true, false},
        {"Alt held leaves the support skill waiting", 16, true, false, false},
        {"Alt held leaves the enemy skill waiting", 1, true, false, false},
        {"a ground skill takes no member", 2, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player->targetKind = CPlayer::kNoTarget;
        player->targetId = 0;
        CSkillInfo skill;
        skill.m_id = 60 + c.type;
        skill.m_type = c.type;
        skill.m_level = 5;
        modeMsg(113, reinterpret_cast<intptr_t>(&skill), 3);
        const int64_t aim = modeMsg(95, 0, 0);
        ASSERT_NE(aim, 0);
        tal::platform::SetKeyHeld(tal::platform::VK_MENU, c.alt);
        mode->TargetPartyMember(c.self ? kOwnId : kMateId);
        tal::platform::SetKeyHeld(tal::platform::VK_MENU, false);
        if (c.used) {
            EXPECT_EQ(modeMsg(95, 0, 0), 0) << "the aim is used";
            EXPECT_EQ(player->targetKind, CPlayer::kSkillOnActor);
            EXPECT_EQ(player->targetId, c.self ? kOwnId : kMateId);
            EXPECT_EQ(player->skillId, 60 + c.type);
            EXPECT_EQ(player->skillLevel, 3);
        } else {
            EXPECT_EQ(modeMsg(95, 0, 0), aim) << "the skill still waits";
            EXPECT_EQ(player->targetKind, CPlayer::kNoTarget);
        }
    }
}

// A right press on another player's figure opens the pop-up menu at the
// pointer with the game mode as its target; the trade row asks the server
// for a trade with that player. Other figures open no menu.
TEST_F(CGameModeInputTest, ARightPressOnAnotherPlayerOffersATrade) {
    RegisterPopupWindows();
    BuildWorld();
    constexpr uint32_t kOtherPlayerId = 0x01020304;
    mode->actorNames[kOtherPlayerId] = "Oswin Harl#Lantern Guild";
    const auto [px, py] = ScreenOfCell(kPlayerCell + 2, kPlayerCell + 3);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const auto rightPress = [&, px = px, py = py](uint32_t id, int32_t job) {
        GetActorPickRoot().Reset();
        PickEntry entry;
        entry.x1 = static_cast<float>(px - 30), entry.x2 = static_cast<float>(px + 30);
        entry.y1 = static_cast<float>(py - 60), entry.y2 = static_cast<float>(py + 10);
        entry.nearDepth = entry.farDepth = 0.5f;
        entry.gid = id;
        entry.kind = job;
        GetActorPickRoot().AddObject(entry);
        // Apart enough not to make a double click.
        clock.Advance(CMouse::kDoubleClickMs + 100);
        GetMouse().OnMessage(nullptr, tal::platform::WM_MOUSEMOVE, 0, tal::platform::PointLParam(px, py));
        GetMouse().OnMessage(nullptr, tal::platform::WM_RBUTTONDOWN, 0, tal::platform::PointLParam(px, py));
        GetMouse().Update();
        mode->ProcessInput();
        clock.Advance(20);
        GetMouse().OnMessage(nullptr, tal::platform::WM_RBUTTONUP, 0, tal::platform::PointLParam(px, py));
        GetMouse().Update();
        return dynamic_cast<UIMenuWnd*>(windows.GetWindow(UIMenuWnd::kWindowId));
    };
    struct Case {
        const char* what;
        uint32_t id;
        int32_t job;
    };
    const Case noMenu[] = {
        {"townsman", kTownsmanId, 120},
        {"monster", kClickedMonsterId, 1002},
        {"the player's own figure", kOwnId, 4},
    };
    for (const Case& c : noMenu) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rightPress(c.id, c.job), nullptr);
    }
    EXPECT_TRUE(queued.Sent().empty());

    UIMenuWnd* menu = rightPress(kOtherPlayerId, 4);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Rows(), (std::vector<std::string>{"Trade", "Trade"})) << "one text row, two half rows";
    EXPECT_EQ(menu->Target(), UIMenuWnd::kNoTarget) << "the choice comes back to the game mode";
    EXPECT_EQ(std::make_pair(menu->x, menu->y), std::make_pair(px, py));
    EXPECT_TRUE(queued.Sent().empty()) << "opening the menu asks nothing";

    mode->SendMsg(UIMenuWnd::kModeMsgChosen, intptr_t{1}, intptr_t{0}, intptr_t{0}, intptr_t{0});
    EXPECT_TRUE(queued.Sent().empty()) << "no second row";
    mode->SendMsg(UIMenuWnd::kModeMsgChosen, intptr_t{0}, intptr_t{0}, intptr_t{0}, intptr_t{0});
    EXPECT_EQ(queued.Sent(), (std::vector<uint8_t>{0xE4, 0x00, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(mode->tradePartnerName, "Oswin Harl");

    // A whisper's menu after it keeps its own rows: its first entry asks no trade.
    queued.connection.ClearBuffers();
    mode->SendMsg(101, reinterpret_cast<intptr_t>("Brannoc Tull"), intptr_t{0}, intptr_t{0}, intptr_t{0});
    mode->SendMsg(UIMenuWnd::kModeMsgChosen, intptr_t{0}, intptr_t{0}, intptr_t{0}, intptr_t{0});
    EXPECT_TRUE(queued.Sent().empty());
}

namespace shop_placement_test {

// The ground's cell markers as the view's ground pass draws them.
struct CellMark {
    int x, y;
    uint32_t colour;
    bool operator==(const CellMark&) const = default;
};
class MarkedGround : public C3dGround15 {
public:
    void RenderCellMarker(const Matrix&, int x, int y, uint32_t colour) override { marks.push_back({x, y, colour}); }
    std::vector<CellMark> marks;
};

// The mode the question box's frames run: it answers each box and keeps
// what the windows ask of the game mode.
class AnsweringMode : public CMode {
public:
    void OnUpdate() override {
        if (auto* box = dynamic_cast<UIMessageBox*>(UIWindowMgr::GetInstance().GetModal()))
            asked.push_back(box->Text());
        UIWindowMgr::GetInstance().SetModalResult(answer);
    }
    int SendMsg(int msg, intptr_t, intptr_t b, intptr_t c, intptr_t) override {
        sent.push_back({msg, static_cast<int>(b), static_cast<int>(c)});
        return 0;
    }
    struct Sent {
        int msg, b, c;
        bool operator==(const Sent&) const = default;
    };
    int answer = UIMessageBox::kAnswerNo;
    std::vector<std::string> asked;
    std::vector<Sent> sent;
};

}  // namespace shop_placement_test

// A placed shop's set-up waits for its cell: the cell under the pointer is
// lit in translucent red; a press asks whether the shop opens there. No
// lets the player choose again (the press walks on as any other); yes sends
// the open request with the cell and takes the press, and the chosen cell
// stays lit while the server answers.
TEST_F(CGameModeInputTest, APlacedShopTakesTheCellOfAPressAfterAYes) {
    using shop_placement_test::AnsweringMode;
    using shop_placement_test::CellMark;
    using Sent = AnsweringMode::Sent;
    constexpr uint32_t kLit = 0x66FF0000;
    tal::test::NumberedMessages numbered;
    auto ground = std::make_unique<shop_placement_test::MarkedGround>();
    ground->SetSize(kGridCells / 2, kGridCells / 2);
    std::vector<CellMark>& marks = ground->marks;
    world.ground = std::move(ground);
    BuildWorld();
    RegisterVendingSetupWindows();
    AnsweringMode answering;
    GetModeMgr().SetCurMode(&answering, 1);
    SetGameMode(mode.get());
    struct Uninstall {
        ~Uninstall() {
            SetGameMode(nullptr);
            GetModeMgr().SetCurMode(nullptr, 0);
        }
    } uninstall;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(windows.MakeWindow(UIMerchantShopMakeWnd::kVendingWindowId));
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(windows.MakeWindow(UIMerchantShopMakeWnd::kVendingStockWindow), nullptr);
    setup->EnablePlaceMode(0, nullptr);
    setup->SetPlaceMode(true);
    ASSERT_EQ(setup->placeActive, 1);

    const auto [px, py] = ScreenOfCell(kPlayerCell + 2, kPlayerCell + 3);
    int cellX = 0, cellY = 0;
    ASSERT_TRUE(mode->PickCell(px, py, cellX, cellY));
    const auto drawGround = [&] {
        marks.clear();
        mode->view->drawRoute(mode->view->viewMatrix);
        return marks;
    };
    Hold(px, py);
    EXPECT_EQ(drawGround(), (std::vector<CellMark>{{cellX, cellY, kLit}})) << "the cell under the pointer";

    // No: placement again, the windows hidden, nothing asked of the server.
    clock.Advance(400);
    Button(px, py, tal::platform::WM_LBUTTONDOWN);
    Button(px, py, tal::platform::WM_LBUTTONUP);
    EXPECT_EQ(answering.asked, std::vector<std::string>{"M2915"});
    EXPECT_EQ(setup->placeActive, 1);
    EXPECT_EQ(setup->shown, 0);
    EXPECT_TRUE(answering.sent.empty());
    EXPECT_EQ(SentMove(), std::make_pair(cellX, cellY)) << "only a yes takes the press";

    // Yes: the open request with the cell; the press walks nowhere.
    answering.asked.clear();
    answering.answer = UIMessageBox::kAnswerYes;
    queued.connection.ClearBuffers();
    clock.Advance(CMouse::kDoubleClickMs + 100);
    Button(px, py, tal::platform::WM_LBUTTONDOWN);
    Button(px, py, tal::platform::WM_LBUTTONUP);
    EXPECT_EQ(answering.asked, std::vector<std::string>{"M2915"});
    EXPECT_EQ(answering.sent, (std::vector<Sent>{{296, cellX, cellY}}));
    EXPECT_EQ(SentMove(), std::make_pair(-1, -1));
    EXPECT_EQ(setup->placeActive, 0);
    EXPECT_EQ(setup->shown, 1);

    // The chosen cell stays lit wherever the pointer goes, and a press
    // beside the windows shown again is the player's.
    const auto [ox, oy] = ScreenOfCell(kPlayerCell + 5, kPlayerCell + 7);
    Hold(ox, oy);
    EXPECT_EQ(drawGround(), (std::vector<CellMark>{{cellX, cellY, kLit}}));
    answering.asked.clear();
    clock.Advance(CMouse::kDoubleClickMs + 100);
    Button(ox, oy, tal::platform::WM_LBUTTONDOWN);
    Button(ox, oy, tal::platform::WM_LBUTTONUP);
    EXPECT_TRUE(answering.asked.empty());
    EXPECT_EQ(SentMove(), std::make_pair(kPlayerCell + 5, kPlayerCell + 7));

    // The server's refusal ends placement: nothing is lit.
    setup->SetPlaceMode(false);
    EXPECT_TRUE(drawGround().empty());
}
