// Window records through the real window manager and the real replay
// recorder: written while recording, read back from the file, played into a
// fresh interface; and the damaged records playback must refuse.
#include "UITestSupport.h"
#include "network/CReplayMgr.h"
#include "support/ReplayRecording.h"
#include "support/TempDir.h"
#include "ui/framework/EditTextAccess.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIReplayRecords.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;
using namespace tal::test;

// Supplies window kinds whose texts, state bytes and drops a test can read, and drives them
// through a recording and a playback. The usual path is to open windows, start the recording, act
// on the windows and call Recorded(), which returns the packets of the file. The test then picks
// out those with id 0x08AE, resets the window manager to get an empty interface, opens the window
// again and passes records to PlayWindowRecord. Manager, recorder and drag host are shared by all
// tests, so the fixture and FakeDragHost put them back afterwards.
class TestEdit : public UIWindow, public tal::ui::EditTextAccess {
public:
    explicit TestEdit(std::string initial = {}, bool masked = false) : text(std::move(initial)), masked_(masked) {}
    int GetWindowKind() override { return 2; }
    std::string GetEditText() override { return text; }
    bool IsMaskedEdit() override { return masked_; }
    void SetEditText(const char* newText) override { text = newText; }
    // Counts redraw requests and still passes them on to the base. SetEditText does not call this,
    // so the counter shows what the code that sets the text does.
    void Invalidate() override {
        ++invalidated;
        UIWindow::Invalidate();
    }
    std::string text;
    int invalidated = 0;

private:
    bool masked_;
};

// A window kind with state bytes for chunk 18; it keeps what message 123 brings.
class StateWnd : public UIFrameWnd {
public:
    std::vector<uint8_t> GetStateData() override { return state; }
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        if (msg == 123) {
            // Message 123 brings a pointer in a and a byte count in b. The bytes are copied so
            // that they can be compared after the call.
            const auto* bytes = reinterpret_cast<const uint8_t*>(a);
            received.emplace_back(bytes, bytes + b);
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    Bytes state;
    std::vector<Bytes> received;
};

// The game mode's side of drags, as the windows reach it.
class FakeDragHost : public tal::ui::DragHost {
public:
    // Registering here and clearing in the destructor ties the global drag host to this object's
    // scope, so no pointer to a destroyed host is left behind.
    FakeDragHost() { tal::ui::SetDragHost(this); }
    ~FakeDragHost() override { tal::ui::SetDragHost(nullptr); }
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int, const ItemInfo&, int, int) override {}
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    UIDragRecord record;
};

using DropWnd = DropLogWnd<>;

uint16_t Le16At(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// Reads low byte first: 41 01 00 00 gives 0x141, which is 321. The top byte is widened to unsigned
// first, since 0x80 or more shifted by 24 would not fit an int. The caller must make sure that
// four bytes exist at this offset.
uint32_t Le32At(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

class UIWindowReplayTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        replay().uiEventSwitches = {1, 1, 1};
    }
    void TearDown() override {
        // The recorder outlives the test, so it goes back to idle with its file closed even when a
        // failed ASSERT ended the test in the middle of a recording.
        replay().SetState(CReplayMgr::kIdle);
        replay().CloseFile();
        replay().uiEventSwitches = {1, 1, 1};
        // Some tests register their own factories for these ids; null keeps those factories from
        // making windows in a later test.
        for (int id : {16, 17, 22}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UITest::TearDown();
    }
    static CReplayMgr& replay() { return CReplayMgr::GetInstance(); }

    // Window 4 (its edits are recorded) with a name edit, a plain child, a
    // password edit and an empty edit, in that child order.
    UIWindow* EditWindow(const std::string& name, const std::string& password) {
        UIWindow* window = mgr().MakeWindow(4);
        window->AddChild(new TestEdit(name));
        window->AddChild(new UIWindow);
        window->AddChild(new TestEdit(password, true));
        window->AddChild(new TestEdit());
        return window;
    }
    // Keeps child order and leaves out children that are not edits, so for EditWindow index 0 is
    // the name, 1 the password and 2 the empty edit.
    static std::vector<TestEdit*> Edits(UIWindow* window) {
        std::vector<TestEdit*> out;
        for (UIWindow* child : window->children)
            if (auto* edit = dynamic_cast<TestEdit*>(child)) out.push_back(edit);
        return out;
    }

    // Everything recorded, in file order.
    std::vector<Bytes> Recorded() {
        // The recording is stopped before its file is read back. Afterwards the recorder is idle
        // with the file closed, and tests can hand it single records.
        StopRecording(replay());
        std::vector<Bytes> out;
        for (const TimedPacket& p : PlayAll(replay(), clock, "ui.trf", 1.0f, 50)) out.push_back(p.packet);
        replay().SetState(CReplayMgr::kIdle);
        replay().CloseFile();
        return out;
    }

    TempDir dir{true};
};

TEST_F(UIWindowReplayTest, WindowsAndEditTextsRecordedAndPlayedBack) {
    UIWindow* form = EditWindow("Mirelda", "hunter2x");
    ASSERT_TRUE(StartRecording(replay(), "ui.trf", nullptr));

    mgr().MakeWindow(321);
    mgr().MakeWindow(322);  // noted as the quest window it belongs to
    mgr().MakeWindow(16);   // no note
    // A 10-byte header and a 4-byte count make 14, each of the three edits adds a 4-byte length,
    // and then come just the 7 letters of Mirelda. The password's 8 characters add nothing.
    EXPECT_EQ(form->RecordEditState(), 14 + 3 * 4 + 7);
    EXPECT_EQ(form->RecordTextEvent(3, "frost_fild01"), 114);
    mgr().DeleteWindow(321);
    mgr().DeleteWindow(16);  // closes of other ids are not recorded
    mgr().RecordWindowClosed(8);
    mgr().RecordWindowClosed(315);  // recorded even with no such window open

    const std::vector<Bytes> records = Recorded();
    std::vector<std::pair<uint16_t, uint32_t>> kinds;
    for (const Bytes& r : records)
        if (Le16At(r, 0) == 0x08AE) kinds.emplace_back(Le16At(r, 2), Le32At(r, 6));
    EXPECT_THAT(kinds, ElementsAre(std::pair(909, 321), std::pair(909, 321), std::pair(902, 4), std::pair(907, 4),
                                   std::pair(914, 321), std::pair(914, 315)));
    const std::string all = [&] {
        std::string s;
        for (const Bytes& r : records) s.append(r.begin(), r.end());
        return s;
    }();
    EXPECT_EQ(all.find("hunter2x"), std::string::npos);

    // A fresh interface: the form is open again with other texts.
    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    UIWindow* again = EditWindow("", "typed");
    for (const Bytes& r : records)
        if (Le16At(r, 0) == 0x08AE) replay().PlayWindowRecord(r);
    const std::vector<TestEdit*> edits = Edits(again);
    EXPECT_EQ(edits[0]->text, "Mirelda");
    EXPECT_EQ(edits[0]->invalidated, 1);
    EXPECT_EQ(edits[1]->text, "typed");   // a password is never replayed
    EXPECT_EQ(edits[2]->text, "");
    EXPECT_NE(mgr().GetWindow(4), nullptr);
    EXPECT_EQ(mgr().GetWindow(321), nullptr);  // made, then closed again
}

TEST_F(UIWindowReplayTest, NothingIsWrittenUnlessRecordingAllows) {
    UIWindow* form = EditWindow("Mirelda", "");
    auto* frame = static_cast<UIFrameWnd*>(mgr().MakeWindow(16));
    EXPECT_EQ(frame->RecordWindowEvent(1, 2, 3, 4), 0);
    EXPECT_EQ(form->RecordEditState(), 0);
    EXPECT_EQ(form->RecordWindowData(950, Bytes{1, 2}), 0);

    ASSERT_TRUE(StartRecording(replay(), "ui.trf", nullptr));
    replay().uiEventSwitches[1] = 0;  // window made and closed need all three
    mgr().MakeWindow(321);
    mgr().DeleteWindow(321);
    // 26 bytes are the 10-byte header and four 4-byte values.
    EXPECT_EQ(frame->RecordWindowEvent(1, 2, 3, 4), 26);  // other records do not ask the switches
    EXPECT_EQ(frame->RecordEditState(), 0);               // id 16 does not record its edits
    EXPECT_EQ(mgr().MakeWindow(41)->RecordEditState(), 14);  // recorded, but without edits
    EXPECT_EQ(form->RecordWindowData(950, {}), 0);
    // Two data bytes behind 6 bytes of header: this kind has no room for the 4-byte window id that
    // other records hold at offset 6.
    EXPECT_EQ(form->RecordWindowData(950, Bytes{1, 2}), 8);
    EXPECT_EQ(form->RecordQuestEvent(1, 2, 3, 4, 5), 30);

    std::vector<uint16_t> kinds;
    for (const Bytes& r : Recorded())
        if (Le16At(r, 0) == 0x08AE) kinds.push_back(Le16At(r, 2));
    EXPECT_THAT(kinds, ElementsAre(900, 950, 913));
}

TEST_F(UIWindowReplayTest, StateChunkRebuildsTheRecordedWindows) {
    UIWindowMgr::RegisterWindowClass(16, [] { return new StateWnd; });
    UIWindowMgr::RegisterWindowClass(17, [] { return new StateWnd; });
    EXPECT_EQ(mgr().MakeUIStateRecords().size(), 12u);

    static_cast<StateWnd*>(mgr().MakeWindow(17))->state = {7, 8, 9};
    mgr().MakeWindow(8);  // not a recorded window
    mgr().MakeWindow(16);  // state empty
    const Bytes chunk = mgr().MakeUIStateRecords();
    // 27 bytes in all: the 12 that a chunk without windows also takes, 6 + 3 for window 17 and its
    // state, and 6 for window 16. Window 8 adds nothing.
    EXPECT_EQ(chunk.size(), 6u + (6 + 3) + 6 + 6);

    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    EXPECT_EQ(mgr().ReadUIStateRecords(chunk), static_cast<int>(chunk.size()));
    EXPECT_THAT(mgr().GetWindowIds(), ElementsAre(17, 16));
    // The casts succeed only for windows made by the factories registered above. A window recorded
    // with empty state gets no message 123 at all, rather than one with zero bytes.
    auto* shop = dynamic_cast<StateWnd*>(mgr().GetWindow(17));
    auto* dialog = dynamic_cast<StateWnd*>(mgr().GetWindow(16));
    ASSERT_TRUE(shop && dialog);
    EXPECT_THAT(shop->received, ElementsAre(Bytes{7, 8, 9}));
    EXPECT_TRUE(dialog->received.empty());

    // A damaged chunk makes nothing; a record of an id without a class is passed over.
    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    Bytes damaged = chunk;
    damaged[8] = 0x40;
    EXPECT_EQ(mgr().ReadUIStateRecords(damaged), -1);
    EXPECT_EQ(mgr().WindowCount(), 0u);
    // Window 5 brings one state byte but has no class. The reader must step over that byte to
    // reach the record of window 16, and the returned size still counts both.
    const Bytes classless = tal::ui::MakeUIStateRecords({{5, {1}}, {16, {}}});
    EXPECT_EQ(mgr().ReadUIStateRecords(classless), static_cast<int>(classless.size()));
    EXPECT_THAT(mgr().GetWindowIds(), ElementsAre(16));
}

TEST_F(UIWindowReplayTest, PlaybackRefusesDamagedRecords) {
    UIWindow* form = EditWindow("kept", "");
    // Takes the header fields apart from the bytes that follow, so a case can claim a length that
    // differs from the real size. Packet id, kind and length take two bytes each at offsets 0, 2
    // and 4; the window id is at 6 and the body starts at 10.
    auto record = [](uint16_t packet, uint16_t kind, uint16_t length, int32_t id, const Bytes& tail) {
        Bytes b = {static_cast<uint8_t>(packet), static_cast<uint8_t>(packet >> 8), static_cast<uint8_t>(kind),
                   static_cast<uint8_t>(kind >> 8), static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i)));
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // A count of 3, then a length of 2 and the letters "ok": 10 bytes, which with the header make
    // a correct length of 20. Claiming 19 instead leaves the "k" outside the record.
    const Bytes goodEdit = {3, 0, 0, 0, 2, 0, 0, 0, 'o', 'k'};
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header cut short", {0xAE, 0x08, 0x8D}},
        {"id cut short", {0xAE, 0x08, 0x8D, 0x03, 10, 0, 23, 0}},
        {"another packet id", record(0x0064, 909, 10, 23, {})},
        {"length past the record", record(0x08AE, 909, 11, 23, {})},
        {"length under the header", record(0x08AE, 909, 6, 23, {})},
        {"window id below 0", record(0x08AE, 909, 10, -1, {})},
        {"window id past the table", record(0x08AE, 909, 10, 346, {})},
        {"unknown kind", record(0x08AE, 950, 10, 23, {})},
        {"edits of a window not open", record(0x08AE, 902, 24, 41, goodEdit)},
        {"edit record without its count", record(0x08AE, 902, 10, 4, {})},
        {"edit length past the record", record(0x08AE, 902, 20, 4, {3, 0, 0, 0, 9, 0, 0, 0, 'o', 'k'})},
        {"edit text past the record's own length", record(0x08AE, 902, 19, 4, goodEdit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(replay().PlayWindowRecord(c.bytes));
        EXPECT_EQ(mgr().WindowCount(), 1u);
        EXPECT_EQ(Edits(form)[0]->text, "kept");
    }
    // The undamaged record is accepted, which shows that the refusals come from the damage and not
    // from the way the lambda builds records.
    EXPECT_TRUE(replay().PlayWindowRecord(record(0x08AE, 902, 20, 4, goodEdit)));
    EXPECT_EQ(Edits(form)[0]->text, "ok");
}

TEST_F(UIWindowReplayTest, ADropIsRecordedAndMadeAgainInPlayback) {
    // Window 22 records its item events, window 16 does not.
    for (int id : {22, 16}) UIWindowMgr::RegisterWindowClass(id, [] { return new DropWnd; });
    auto* shop = static_cast<DropWnd*>(mgr().MakeWindow(22));
    auto* dialog = static_cast<DropWnd*>(mgr().MakeWindow(16));
    // The positions decide the local coordinates: screen point (57, 39) is (17, 9) in the window
    // at (40, 30), while (505, 406) falls in the other window.
    shop->Move(40, 30);
    dialog->Move(500, 400);
    UIDragRecord drag;
    drag.sourceKind = UIDragRecord::kInventory, drag.itemIndex = 31, drag.count = 12, drag.itemType = 3;
    drag.identified = 1, drag.itemName = "50213", drag.resourceName = "pale_moss";
    drag.cards[2] = 4100;

    mgr().DropOnWindow(45, 36, &drag);  // not recording: delivered, not written
    ASSERT_TRUE(StartRecording(replay(), "ui.trf", nullptr));
    mgr().DropOnWindow(40 + 17, 30 + 9, &drag);
    mgr().DropOnWindow(505, 406, &drag);
    EXPECT_EQ(shop->drops.size(), 2u);
    EXPECT_EQ(dialog->drops.size(), 1u);
    std::vector<Bytes> drops;
    for (const Bytes& r : Recorded())
        if (Le16At(r, 0) == 0x08AE && Le16At(r, 2) == 901) drops.push_back(r);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(Le32At(drops[0], 6), 22u);
    EXPECT_EQ(Le32At(drops[0], 10), 17u);
    EXPECT_EQ(Le32At(drops[0], 14), 9u);

    // A fresh interface with the shop open again: the drop is made anew with
    // the recorded drag in the game mode's record.
    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    auto* again = static_cast<DropWnd*>(mgr().MakeWindow(22));
    {
        // The host lives only inside this block, so the "no game mode" case further down really
        // runs without one.
        FakeDragHost host;
        host.record.requestReady = 0;
        EXPECT_TRUE(replay().PlayWindowRecord(drops[0]));
        ASSERT_EQ(again->drops.size(), 1u);
        const DropWnd::Drop& made = again->drops[0];
        EXPECT_EQ(made.x, 17);
        EXPECT_EQ(made.y, 9);
        EXPECT_EQ(made.record, &host.record);
        EXPECT_EQ(made.copy.dropTarget, again);
        EXPECT_EQ(std::tie(made.copy.sourceKind, made.copy.itemIndex, made.copy.count, made.copy.itemType),
                  std::tie(drag.sourceKind, drag.itemIndex, drag.count, drag.itemType));
        EXPECT_EQ(made.copy.itemName, "50213");
        EXPECT_EQ(made.copy.resourceName, "pale_moss");
        EXPECT_EQ(made.copy.cards[2], 4100);
        EXPECT_EQ(host.record.requestReady, 0) << "not part of a drag";
    }

    // Refused, with no window told: no game mode to hold the drag, the
    // window not open, a record cut short.
    Bytes cut(drops[0].begin(), drops[0].begin() + 300);
    // 44 + 1 * 256 = 300, so the header agrees with the size and the refusal must come from the
    // missing drag fields. The 400-byte case keeps the full record's header, so there the claimed
    // length itself is too long.
    cut[4] = 44, cut[5] = 1;  // the header claims the 300 bytes
    Bytes otherWindow = drops[0];
    // Byte 6 is the low byte of the window id, so this turns 22 into 23, which is not open.
    otherWindow[6] = 23;
    struct Case {
        const char* name;
        bool host;
        Bytes record;
    } cases[] = {
        {"no game mode", false, drops[0]},
        {"window not open", true, otherWindow},
        {"cut short", true, cut},
        {"header past the bytes", true, Bytes(drops[0].begin(), drops[0].begin() + 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FakeDragHost> host;
        if (c.host) host.emplace(), host->record.itemName = "kept";
        EXPECT_FALSE(replay().PlayWindowRecord(c.record));
        if (host) {
            EXPECT_EQ(host->record.itemName, "kept");
        }
    }
    EXPECT_EQ(again->drops.size(), 1u);
}

TEST_F(UIWindowReplayTest, ADropOnAControlIsKeptUnderItsWindowAndFindsTheControlAgain) {
    UIWindowMgr::RegisterWindowClass(22, [] { return new DropWnd; });
    // The window and its slot control, the same in both interfaces.
    auto open = [](int x, int y) {
        auto* shop = static_cast<DropWnd*>(mgr().MakeWindow(22));
        shop->Resize(200, 150);
        shop->Move(x, y);
        auto* slot = new DropLogWnd<UIWindow>;
        slot->Create(32, 32);
        slot->Move(10, 20);
        shop->AddChild(slot);
        return std::pair{shop, slot};
    };
    auto [shop, slot] = open(40, 30);
    UIDragRecord drag;
    drag.sourceKind = UIDragRecord::kInventory, drag.itemIndex = 31, drag.count = 1, drag.itemName = "50213";
    ASSERT_TRUE(StartRecording(replay(), "ui.trf", nullptr));
    // Screen point (55, 56) is (15, 26) in the window at (40, 30) and (5, 6) in the slot, which
    // sits at (10, 20) inside it. The slot gets the drop, but the record holds the window's id and
    // the window's coordinates.
    mgr().DropOnWindow(40 + 10 + 5, 30 + 20 + 6, &drag);
    ASSERT_EQ(slot->drops.size(), 1u);
    EXPECT_EQ(slot->drops[0].x, 5);
    EXPECT_EQ(shop->drops.size(), 0u);
    std::vector<Bytes> drops;
    for (const Bytes& r : Recorded())
        if (Le16At(r, 0) == 0x08AE && Le16At(r, 2) == 901) drops.push_back(r);
    ASSERT_EQ(drops.size(), 1u) << "the control has no id of its own; its window's is written";
    EXPECT_EQ(Le32At(drops[0], 6), 22u);
    EXPECT_EQ(Le32At(drops[0], 10), 15u);
    EXPECT_EQ(Le32At(drops[0], 14), 26u);

    UIWindowMgr::ResetInstance();
    mgr().SetScreenSize(800, 600);
    // The window opens elsewhere this time: the recorded (15, 26) now means screen point (315,
    // 226), which is again (5, 6) in the slot at (310, 220). Recorded screen coordinates would
    // miss it.
    auto [shopAgain, slotAgain] = open(300, 200);
    FakeDragHost host;
    EXPECT_TRUE(replay().PlayWindowRecord(drops[0]));
    ASSERT_EQ(slotAgain->drops.size(), 1u);
    EXPECT_EQ(slotAgain->drops[0].x, 5);
    EXPECT_EQ(slotAgain->drops[0].y, 6);
    EXPECT_EQ(slotAgain->drops[0].copy.dropTarget, slotAgain);
    EXPECT_EQ(slotAgain->drops[0].copy.itemIndex, 31);
    EXPECT_TRUE(shopAgain->drops.empty());
}

}  // namespace
