// The receive loop of the game mode, as the running client drives it: the
// mode is the program's current one and each frame is a whole OnUpdate.
// - The message boxes that packets ask for open after the receive pass: no
//   handler runs frames (and so the receive loop) inside itself. A replay
//   recorded meanwhile holds every packet from intact bytes, in the order the
//   packets arrived, while more arrive during the boxes than one pass takes.
// - Memory stays flat under floods of the packets that close and make a
//   window again, toggle one, or fill the mail boxes.
#include "SampleMap.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/CTexMgr.h"
#include "app/CModeMgr.h"
#include "app/ShellHost.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/CReplayMgr.h"
#include "resource/CResMgr.h"
#include "support/FakeSockets.h"
#include "support/HeapFigures.h"
#include "support/ManualClock.h"
#include "support/ReplayRecording.h"
#include "support/TempDir.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using tal::test::Bytes;
using tal::test::HeapInUse;
using tal::test::ResidentBytes;

constexpr uint32_t kPlayerId = 2000001;

Bytes Tick(uint32_t n) {
    tal::ByteWriter w;
    w.U16(0x007F);
    w.U32(n);
    return w.Bytes();
}

Bytes Packet(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }

// Answers each modal box a few frames after it opened, once the socket has
// nothing more to give: the packets that came meanwhile were taken by the
// box's own frames.
class BoxAnswerer : public tal::ShellHost {
public:
    explicit BoxAnswerer(tal::test::FakeSockets& sockets) : sockets_(sockets) {}
    void OnFrame() override {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        UIWindow* modal = windows.GetModal();
        if (!modal) return;
        if (modal != last_) {
            last_ = modal;
            ++boxes;
            waited_ = 0;
        }
        if (++waited_ > 3 && sockets_.incoming.empty()) windows.SetModalResult(UIMessageBox::kAnswerYes);
        ++framesInBoxes;
    }
    int boxes = 0;
    int framesInBoxes = 0;

private:
    tal::test::FakeSockets& sockets_;
    UIWindow* last_ = nullptr;
    int waited_ = 0;
};

class ReceiveLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
        tal::GetLoginSession() = {};
        tal::GetLoginSession().mapChange = true;  // enter at once, without a server
        tal::GetLoginSession().startX = tal::GetLoginSession().startY = 40;
        GetGameState().m_identity.accountId = kPlayerId;
        sockets.connectAnswer = {tal::platform::SocketStatus::Ok, 0, 0};
        ASSERT_TRUE(connection.Connect({"127.0.0.1", 6900, ""}));
        game = std::make_unique<CGameMode>(connection);
        game->Init("sample");
        ASSERT_TRUE(game->world);
        GetModeMgr().SetCurMode(game.get(), 1);
        SetGameMode(game.get());
    }
    void TearDown() override {
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
        game.reset();
        UIWindowMgr::ResetInstance();
        CResMgr::GetInstance().UnloadAll();
        CTexMgr::GetInstance().UnloadAll();
    }
    // The packets as the socket's next bytes, in reads of 4 KB.
    void Deliver(const std::vector<Bytes>& packets) {
        Bytes stream;
        for (const Bytes& p : packets) stream.insert(stream.end(), p.begin(), p.end());
        for (size_t at = 0; at < stream.size(); at += 4096)
            sockets.incoming.emplace_back(stream.begin() + static_cast<ptrdiff_t>(at),
                                          stream.begin() + static_cast<ptrdiff_t>(std::min(stream.size(), at + 4096)));
    }
    // Whole frames until every packet so far is handled.
    void RunUntilHandled(uint32_t total) {
        for (int frame = 0; frame < 500 && game->PacketsHandled() < total; ++frame) {
            game->OnUpdate();
            clock.Advance(tal::test::kFrameMs);
        }
        ASSERT_EQ(game->PacketsHandled(), total);
    }

    tal::test::TempDir dir{true};
    tal::test::ManualMillisecondClock clock{100000};
    tal::test::FakeSockets sockets;
    CTalConnection connection{sockets};
    std::unique_ptr<CGameMode> game;
};

TEST_F(ReceiveLoopTest, BoxesOpenAfterThePassAndTheRecordingKeepsEveryPacketInOrder) {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    tal::test::FakeStartState start;
    ASSERT_TRUE(tal::test::StartRecording(replay, dir.Path() + "/boxes.rrf", &start));

    // Each box packet between numbered ticks, then far more ticks than one
    // pass takes (its budget is 128 KB): most arrive while a box is up.
    const std::vector<Bytes> boxPackets = {
        Packet({0x28, 0x0A, 1}),                    // vending closed: message box
        Packet({0x47, 0x0A, 1}),                    // styling refused: message box
        Packet({0x15, 0x0B, 0, 0x01, 0, 0, 0}),     // a refine's chance: question
        Packet({0x5D, 0x0A, 2, 0, 0, 0}),           // question passed: message box
    };
    std::vector<Bytes> sent;
    uint32_t n = 0;
    for (const Bytes& box : boxPackets) {
        for (int i = 0; i < 3; ++i) sent.push_back(Tick(++n));
        sent.push_back(box);
    }
    for (int i = 0; i < 40000; ++i) sent.push_back(Tick(++n));
    Deliver(sent);

    BoxAnswerer answerer(sockets);
    tal::SetShellHost(&answerer);
    RunUntilHandled(static_cast<uint32_t>(sent.size()));
    tal::SetShellHost(nullptr);
    tal::test::StopRecording(replay);

    EXPECT_EQ(UIModalGate::Get().reentriesRefused, 0u);
    EXPECT_EQ(answerer.boxes, 4) << "each box opened, one after the other";
    EXPECT_GT(answerer.framesInBoxes, 0);
    EXPECT_EQ(UIModalGate::Get().QueuedCount(), 0u);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetModal(), nullptr);

    // The recordable packets, as they arrived.
    std::vector<Bytes> expected;
    for (const Bytes& p : sent)
        if (replay.IsRecordablePacket(p[0] | p[1] << 8)) expected.push_back(p);
    std::vector<Bytes> played;
    for (const tal::test::TimedPacket& t : tal::test::PlayAll(replay, clock, dir.Path() + "/boxes.rrf", 1000.0f)) {
        const int id = t.packet[0] | t.packet[1] << 8;
        if (id == 0x007F || id == 0x0A28 || id == 0x0B15) played.push_back(t.packet);
    }
    replay.SetState(CReplayMgr::kIdle);
    replay.CloseFile();
    ASSERT_EQ(played.size(), expected.size());
    EXPECT_TRUE(played == expected) << "a packet recorded out of order or from moved bytes";
}

// A modal run asked for from inside a handler (a window the handler opens
// modally, say) is refused: it would take the next packets while the one
// being handled still lies in the queue.
TEST_F(ReceiveLoopTest, AModalRunInsideAHandlerIsRefused) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIModalGate& gate = UIModalGate::Get();
    {
        const UIModalGate::Hold hold;
        EXPECT_EQ(windows.MessageBox("queued", 0), UIWindowMgr::kModalBusy);
        EXPECT_EQ(windows.AutoReturnMessageBox("refused", 1000), UIWindowMgr::kModalBusy);
        EXPECT_EQ(windows.GetModal(), nullptr);
        // The receive loop entered from here takes nothing.
        game->ProcessReceivedPackets();
        EXPECT_EQ(gate.reentriesRefused, 1u);
        gate.OpenQueued(windows);
        EXPECT_EQ(gate.QueuedCount(), 1u) << "nothing opens while a handler runs";
    }
    gate.reentriesRefused = 0;
    ASSERT_EQ(gate.QueuedCount(), 1u);
    EXPECT_EQ(gate.QueuedArgs(0)->text, "queued");
    // A flood of boxes queues a few and drops the rest.
    {
        const UIModalGate::Hold hold;
        for (int i = 0; i < 100; ++i) windows.MessageBox("again", 0);
    }
    EXPECT_EQ(gate.QueuedCount(), UIModalGate::kMaxQueuedBoxes);
    std::vector<int> answers;
    gate.Clear();
    EXPECT_TRUE(gate.Queue({}, [&](int a) { answers.push_back(a); }));
    gate.AnswerQueued(UIMessageBox::kAnswerNo);
    EXPECT_EQ(answers, std::vector<int>{UIMessageBox::kAnswerNo});
    EXPECT_EQ(gate.QueuedCount(), 0u);
}

Bytes Sized(uint16_t id, size_t length) {
    Bytes p(length, 0);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    return p;
}

// A variable-length packet of that many body bytes after the length field.
Bytes Variable(uint16_t id, size_t body) {
    Bytes p = Sized(id, 4 + body);
    p[2] = static_cast<uint8_t>(p.size());
    p[3] = static_cast<uint8_t>(p.size() >> 8);
    return p;
}

// The fields after an entry's id, the same in every entry: written once, as
// the flood's 1.4 million entries otherwise spend most of the test's time
// being written byte by byte.
Bytes EntryTail(const std::vector<int>& lead, const std::string& sender, int32_t expiry, const std::string& title,
                bool withZeroU32) {
    tal::ByteWriter w;
    for (int v : lead) w.U8(static_cast<uint8_t>(v));
    w.FixedString(sender, 24);
    if (withZeroU32) w.U32(0);
    w.I32(expiry);
    w.I16(static_cast<int16_t>(title.size()));
    w.Raw(title);
    return w.Bytes();
}

Bytes MailPage(uint64_t firstId, int entries) {
    static const Bytes tail = EntryTail({0, 0}, "Mirelt", 3600, "Hello", false);
    tal::ByteWriter w;
    w.U16(0x0AC2);
    w.U16(0);
    w.U8(0);  // not the last page
    for (int i = 0; i < entries; ++i) {
        w.U8(0);
        w.I64(static_cast<int64_t>(firstId + static_cast<uint64_t>(i)));
        w.Raw(tail.data(), tail.size());
    }
    Bytes p = w.Bytes();
    p[2] = static_cast<uint8_t>(p.size());
    p[3] = static_cast<uint8_t>(p.size() >> 8);
    return p;
}

Bytes MailList(uint16_t id, uint8_t openType, uint64_t firstId, int entries) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(0);
    w.U8(openType);
    w.U8(static_cast<uint8_t>(entries));
    w.U8(1);
    static const Bytes tail = EntryTail({0, 4}, "Vesta", 3600, "Note", true);
    for (int i = 0; i < entries; ++i) {
        w.I64(static_cast<int64_t>(firstId + static_cast<uint64_t>(i)));
        w.Raw(tail.data(), tail.size());
    }
    Bytes p = w.Bytes();
    p[2] = static_cast<uint8_t>(p.size());
    p[3] = static_cast<uint8_t>(p.size() >> 8);
    return p;
}

// A read reply with a body and two attachments of the mail with the id.
Bytes MailRead(uint64_t mailId) {
    tal::ByteWriter w;
    w.U16(0x09EB);
    w.U16(0);
    w.U8(0);
    w.I64(static_cast<int64_t>(mailId));
    w.I16(8);
    w.I64(100);
    w.U8(2);
    for (char c : std::string("Body tex")) w.U8(static_cast<uint8_t>(c));
    for (int a = 0; a < 2; ++a) {
        w.U16(3);
        w.U32(501);
        for (int b = 6; b < 59; ++b) w.U8(0);
    }
    Bytes p = w.Bytes();
    p[2] = static_cast<uint8_t>(p.size());
    p[3] = static_cast<uint8_t>(p.size() >> 8);
    return p;
}

// 1,000 of each packet that closes and makes a window again, toggles one,
// or fills a mail box, in one stream: the heap the client holds afterwards
// stays within 50 MB of what it held before, and no more windows are listed
// than one of each.
TEST_F(ReceiveLoopTest, FloodsOfReopenedWindowsAndMailKeepMemoryFlat) {
    struct Flood {
        const char* what;
        std::function<Bytes(int)> packet;
    };
    const Flood floods[] = {
        {"0x011C warp choice", [](int) { return Sized(0x011C, 68); }},
        {"0x0ABE warp choice", [](int) { return Variable(0x0ABE, 2 + 16); }},
        {"0x0ABF warp list", [](int) { return Variable(0x0ABF, 16); }},
        {"0x018D make list", [](int) { return Variable(0x018D, 16); }},
        {"0x01FC repair list", [](int) { return Variable(0x01FC, 23); }},
        {"0x0845 cash shop", [](int) { return Sized(0x0845, 10); }},
        {"0x0A2B cash shop", [](int) { return Sized(0x0A2B, 14); }},
        {"0x0B6E cash shop at a tab", [](int) { return Sized(0x0B6E, 14); }},
        {"0x0B50 / 0x0B52 navigation tool", [](int i) { return Sized(i % 2 ? 0x0B52 : 0x0B50, 2); }},
        {"0x09E7 mail notice", [](int i) { return Bytes{0xE7, 0x09, static_cast<uint8_t>(i % 2)}; }},
        {"0x0AC2 mail page", [](int i) { return MailPage(1000000 + static_cast<uint64_t>(i) * 1400, 1400); }},
        {"0x09F0 mail list", [](int i) { return MailList(0x09F0, 1, 5000000 + static_cast<uint64_t>(i) * 255, 255); }},
        {"0x0A7D mail list", [](int i) { return MailList(0x0A7D, 2, 9000000 + static_cast<uint64_t>(i) * 255, 255); }},
        {"0x09EB mail read", [](int) { return MailRead(1000000); }},
    };
    // Everything made once for the run (fonts, pictures, tables) is made by a
    // first round of each.
    uint32_t total = 0;
    std::vector<Bytes> warm;
    for (const Flood& f : floods) warm.push_back(f.packet(0));
    Deliver(warm);
    RunUntilHandled(total += static_cast<uint32_t>(warm.size()));
    const size_t windowsBefore = UIWindowMgr::GetInstance().WindowCount();
    const size_t heapBefore = HeapInUse();
    const size_t residentBefore = ResidentBytes();
    for (const Flood& f : floods) {
        SCOPED_TRACE(f.what);
        std::vector<Bytes> flood;
        for (int i = 1; i <= 1000; ++i) flood.push_back(f.packet(i));
        Deliver(flood);
        RunUntilHandled(total += 1000);
        EXPECT_LE(UIWindowMgr::GetInstance().WindowCount(), windowsBefore + 2);
    }
    const size_t heapAfter = HeapInUse();
    const size_t residentAfter = ResidentBytes();
    std::printf("flood of %zu packets: heap %zu -> %zu KB, resident %zu -> %zu KB\n",
                std::size(floods) * size_t{1000}, heapBefore >> 10, heapAfter >> 10, residentBefore >> 10,
                residentAfter >> 10);
    EXPECT_LT(heapAfter, heapBefore + (size_t{50} << 20)) << "heap before " << heapBefore << ", after " << heapAfter;
    EXPECT_EQ(UIModalGate::Get().reentriesRefused, 0u);
}

}  // namespace
