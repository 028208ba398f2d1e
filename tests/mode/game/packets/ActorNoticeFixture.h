#pragma once
// A game mode over a bare world for the actor notices: recording actors, a
// 10 x 8 cell grid, a message table of placeholder texts ("M463", "M1275 %s")
// and the chat lines the handlers print.
#include "actor/ActorRecords.h"
#include "actor/CGameActor.h"
#include "actor/CSkill.h"
#include "foundation/ByteWriter.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "resource/C3dAttr.h"
#include "script/MsgStr.h"
#include "support/FakeWorldHost.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tal::test {

// An actor that keeps the messages and the look calls it gets.
class NoticeActor : public CGameActor {
public:
    struct Msg {
        int64_t msg, p1, p2, p3;
    };
    explicit NoticeActor(uint32_t id, int jobId = 1002) {
        gid = id;
        job = jobId;
    }
    int64_t SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t) override {
        msgs.push_back({msg, p1, p2, p3});
        if (msg == 7 || msg == 55) texts.push_back(reinterpret_cast<const char*>(static_cast<intptr_t>(p1)));
        // Records live on the sender's stack: kept as copies.
        if (msg == 121 || msg == 124) stands.push_back(*reinterpret_cast<const StandRecord*>(static_cast<intptr_t>(p1)));
        if (msg == 43) stateWords.push_back(*reinterpret_cast<const StateWordsRecord*>(static_cast<intptr_t>(p1)));
        // Stopping an attached effect detaches it as on any actor.
        if (msg == 109) return CAbleToMakeEffect::SendMsg(nullptr, msg, p1, p2, p3, 0);
        return 0;
    }
    void SetHead(int v) override { Call("SetHead", v); }
    void SetWeaponView(int a, int b) override { Call("SetWeaponView", a, b); }
    void SetWeapon(int a, int b) override { Call("SetWeapon", a, b); }
    void SetHeadBottom(int v) override { Call("SetHeadBottom", v); }
    void SetHeadTop(int v) override { Call("SetHeadTop", v); }
    void SetHeadMid(int v) override { Call("SetHeadMid", v); }
    void SetShield(int v) override { Call("SetShield", v); }
    void SetTrailWord(int v) override { Call("SetTrailWord", v); }
    void UpdateImf() override { Call("UpdateImf"); }
    void UpdateHeadPalette() override { Call("UpdateHeadPalette"); }
    void UpdateBodyPalette() override { Call("UpdateBodyPalette"); }
    void SetBodyPalette(int v) override { Call("SetBodyPalette", v); }
    void SetHeadPalette(int v) override { Call("SetHeadPalette", v); }
    void SetRobe(int a, int b) override { Call("SetRobe", a, b); }
    void SetCostumeId(int a, int b) override { Call("SetCostumeId", a, b); }
    void RefreshSpecialHeadMid() override { Call("RefreshSpecialHeadMid"); }

    std::vector<int64_t> Firsts(int64_t msg) const {
        std::vector<int64_t> out;
        for (const Msg& m : msgs)
            if (m.msg == msg) out.push_back(m.p1);
        return out;
    }
    int Count(int64_t msg) const { return static_cast<int>(Firsts(msg).size()); }

    std::vector<std::string> calls;
    std::vector<Msg> msgs;
    std::vector<std::string> texts;
    std::vector<StandRecord> stands;
    std::vector<StateWordsRecord> stateWords;

private:
    void Call(const std::string& name, int a = INT32_MIN, int b = INT32_MIN) {
        std::string line = name;
        if (a != INT32_MIN) line += " " + std::to_string(a);
        if (b != INT32_MIN) line += " " + std::to_string(b);
        calls.push_back(line);
    }
};

// A unit that keeps the entries and messages it gets.
class NoticeUnit : public CSkill {
public:
    explicit NoticeUnit(uint32_t id, int kind) : CSkill(id) {
        gid = id;
        job = kind;
    }
    int64_t SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t, int64_t, int64_t) override {
        msgs.push_back(msg);
        if (msg == 45) entries.push_back(*reinterpret_cast<const SkillUnitEntry*>(static_cast<intptr_t>(p1)));
        if (msg == 7) texts.push_back(reinterpret_cast<const char*>(static_cast<intptr_t>(p1)));
        return 0;
    }
    std::vector<int64_t> msgs;
    std::vector<SkillUnitEntry> entries;
    std::vector<std::string> texts;
};

// The chat window: keeps the lines it is handed (text, colour, chat kind).
class NoticeChatWindow : public UIWindow {
public:
    struct Line {
        std::string text;
        uint32_t colour;
        intptr_t kind;
    };
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t) override {
        if (msg == 37) lines->push_back({reinterpret_cast<const char*>(a), static_cast<uint32_t>(b), c});
        return 0;
    }
    std::vector<Line>* lines = nullptr;
};

class ActorNoticeTest : public ::testing::Test {
protected:
    static constexpr uint32_t kOwnId = 2000001;

    void SetUp() override {
        dir.Write("data/msgStringTable.txt", MessageTableText({{1275, "M1275 %s"}}));
        LoadMsgStringTable(1);
        GetGameState().m_identity.accountId = kOwnId;
        world->gameMode = &mode;
        mode.world = world.get();
        attr.SetSize(10, 8);
        world->attr = &attr;
        GetActiveStatuses().clear();
        UIWindowMgr::RegisterWindowClass(1, [this] {
            auto* window = new NoticeChatWindow;
            window->lines = &chatLines;
            return window;
        });
        UIWindowMgr::GetInstance().TakePendingChatLines();
    }
    void TearDown() override {
        world->attr = nullptr;
        mode.LeaveWorld();
        GetActiveStatuses().clear();
        GetGameState().m_partyLists.party.clear();
        LoadMsgStringTable(0);
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(1, nullptr);
    }

    NoticeActor* AddActor(uint32_t id, int job = 1002) {
        auto* actor = new NoticeActor(id, job);
        world->AddObject(actor);
        world->AddActor(actor);
        return actor;
    }
    NoticeUnit* AddUnit(uint32_t id, int kind) {
        auto* unit = new NoticeUnit(id, kind);
        world->AddObject(unit);
        world->AddSkill(unit);
        return unit;
    }
    // The player, as the world keeps it beside its actor list.
    NoticeActor* AddPlayer(int job = 0) {
        auto* player = new NoticeActor(kOwnId, job);
        world->AddObject(player);
        world->player = player;
        return player;
    }

    // Runs the packet through the game mode's table; false when it was dropped.
    bool Dispatch(const std::vector<uint8_t>& packet) {
        const uint16_t id = static_cast<uint16_t>(packet[0] | (packet[1] << 8));
        const packets::PacketRoute* route = packets::GameModePacketTable().Find(id);
        EXPECT_NE(route, nullptr) << std::hex << id;
        return route && route->handler(mode, packet.data(), static_cast<int>(packet.size()), route->form);
    }

    // The lines printed since the last call: those that waited for a chat
    // window, then those a chat window took.
    std::vector<NoticeChatWindow::Line> Chat() {
        std::vector<NoticeChatWindow::Line> lines;
        for (const auto& line : UIWindowMgr::GetInstance().TakePendingChatLines()) lines.push_back({line.text, line.colour, 0});
        lines.insert(lines.end(), chatLines.begin(), chatLines.end());
        chatLines.clear();
        return lines;
    }
    std::vector<NoticeChatWindow::Line> chatLines;

    TempDir dir{true};
    FakeEffectHost effects;
    std::unique_ptr<CWorld> world = std::make_unique<CWorld>();
    QueuedConnection queued;
    CGameMode mode{queued.connection};
    C3dAttr attr;
};

// Deletes the world's objects when it goes: declared after an effect host of
// a test, the effects it made go before the host they report to.
struct ClearWorldOnExit {
    CWorld* world;
    ~ClearWorldOnExit() { world->ClearObjects(); }
};

// A packet: the id, then the fields; variable packets get their length at 2.
class PacketBytes {
public:
    explicit PacketBytes(uint16_t id, bool variable = false) : variable_(variable) {
        w_.U16(id);
        if (variable) w_.U16(0);
    }
    PacketBytes& U8(uint32_t v) { w_.U8(static_cast<uint8_t>(v)); return *this; }
    PacketBytes& U16(uint32_t v) { w_.U16(static_cast<uint16_t>(v)); return *this; }
    PacketBytes& U32(uint32_t v) { w_.U32(v); return *this; }
    PacketBytes& Text(const std::string& text, size_t size) {
        for (size_t i = 0; i < size; ++i) w_.U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes = w_.Bytes();
        if (variable_) {
            bytes[2] = static_cast<uint8_t>(bytes.size());
            bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
        }
        return bytes;
    }
    operator std::vector<uint8_t>() const { return Bytes(); }

private:
    ByteWriter w_;
    bool variable_;
};

}  // namespace tal::test
