// The packets that fill the item windows (making, pet egg and cart lists, an
// obtained item), their lengths, and the requests the item windows ask for.
#include "mode/game/packets/ItemPacketFixture.h"
#include "mode/game/packets/ShortPacketCheck.h"
#include "foundation/MessageFormat.h"

namespace {

using tal::test::Bytes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;
using tal::test::WindowNote;

// Keeps every message, 34 included (these windows keep no layout record).
template <int Id>
class ListProbe : public UIWindow {
public:
    // Nothing is passed on to UIWindow, so the notes show exactly what the handler sent and in
    // which order. Only the first two arguments are kept.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        ProbeNotes()[Id].push_back({msg, a, b});
        return 0;
    }
};

// Items are held at indexes 3 and 5 with a gap at 4, which the egg list uses to show that an
// unknown index is skipped.
class ItemWindowPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        for (int32_t index : {3, 5}) {
            ItemInfo egg;
            egg.index = index;
            egg.SetItemId(9005);
            egg.count = 1;
            GetGameState().AddInventoryItem(egg, false);
        }
    }
    // Reduces the notes to their message numbers, so that a test can compare the order first and
    // check arguments separately.
    static std::vector<int> Msgs(int id) {
        std::vector<int> msgs;
        for (const WindowNote& note : ProbeNotes()[id]) msgs.push_back(note.msg);
        return msgs;
    }
    // Returns only the bytes this message added to what was already sent; an empty result means
    // that no request went out. The copy in all supplies both iterators, so they belong to the
    // same container.
    Bytes SentBy(int message, intptr_t a, intptr_t b) {
        const size_t before = queued.Sent().size();
        static_cast<CMode&>(mode).SendMsg(message, a, b, 0, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
};

TEST_F(ItemWindowPacketsTest, ListsFillTheirWindows) {
    // Windows 94 and 95 need ListProbe because their message 34 is checked below.
    UIWindowMgr::RegisterWindowClass(94, [] { return new ListProbe<94>; });
    UIWindowMgr::RegisterWindowClass(95, [] { return new ListProbe<95>; });
    Probe<90>();
    PacketBuilder arrows(0x01AD);
    for (int32_t id : {1750, 1751, 1752}) arrows.w.I32(id);
    arrows.w.U8(9);  // a stray byte makes no entry
    Dispatch(arrows.Done());
    EXPECT_EQ(Msgs(94), (std::vector<int>{75, 31, 31, 31, 34, 60}));
    EXPECT_EQ(ProbeNotes()[94][4].a, 2);
    // The making list opens window 94 again. Without this its notes would be added behind those of
    // the arrow list.
    ProbeNotes().clear();

    // The kind comes before the ids, and message 34 passes it on in a ahead of the entries. The
    // arrow list instead sends 34 after its entries, with 2.
    PacketBuilder making(0x025A);
    making.w.U16(6);
    making.w.I32(998);
    Dispatch(making.Done());
    ASSERT_EQ(Msgs(94), (std::vector<int>{75, 34, 31, 60}));
    EXPECT_EQ(ProbeNotes()[94][1].a, 6);

    PacketBuilder eggs(0x01A6);
    for (uint16_t index : {3, 4, 5}) eggs.w.U16(index);
    Dispatch(eggs.Done());
    const std::vector<WindowNote> eggNotes = ProbeNotes()[90];
    ASSERT_EQ(Msgs(90), (std::vector<int>{75, 31, 31, 60})) << "index 4 is not in the inventory";
    EXPECT_EQ(eggNotes[1].b, 3);
    EXPECT_EQ(eggNotes[2].b, 5);

    // The packet is 11 bytes long: id, length and the context 4242 take 8, which leaves 3 one-byte
    // kinds.
    PacketBuilder carts(0x0B3E);
    carts.w.I32(4242);
    for (uint8_t kind : {1, 2, 13}) carts.w.U8(kind);
    Dispatch(carts.Done());
    ASSERT_EQ(ProbeNotes()[95].size(), 1u);
    EXPECT_EQ(ProbeNotes()[95][0].msg, 34);
    EXPECT_EQ(ProbeNotes()[95][0].b, 3) << "the count comes from the length";
    // The registration is static and outlasts the test, so the probes are taken out again.
    for (int id : {94, 95}) UIWindowMgr::RegisterWindowClass(id, nullptr);
}

TEST_F(ItemWindowPacketsTest, AnObtainedItemIsKeptToldAndShown) {
    Probe<58>();
    // The fields add up to 31 bytes after the 2-byte id. The size check below also guards the
    // write to byte 32, the last one.
    PacketBuilder obtained(0x00A0, false);
    obtained.w.U16(12);
    obtained.w.U16(4);
    obtained.w.I32(501);
    obtained.w.U8(1);
    obtained.w.U8(0);
    obtained.w.U8(0);
    for (int i = 0; i < 4; ++i) obtained.w.I32(0);
    obtained.w.U16(0);
    obtained.w.U8(0);
    obtained.w.U8(0);
    const Bytes packet = obtained.Done();
    ASSERT_EQ(packet.size(), 33u);
    Dispatch(packet);
    EXPECT_EQ(Inventory(12).count, 4);
    EXPECT_EQ(Inventory(12).GetItemId(), 501);
    EXPECT_EQ(LastChat(), tal::FormatMessageText(MsgStr(153), {Inventory(12).GetDisplayName(), 4}));
    // Window 58 is told twice: 76 with 1 in a, then 36 with the obtained count in b.
    ASSERT_EQ(Msgs(58), (std::vector<int>{76, 36}));
    EXPECT_EQ(ProbeNotes()[58][0].a, 1);
    EXPECT_EQ(ProbeNotes()[58][1].b, 4);

    Bytes refused = packet;
    refused[32] = 1;  // a failed pick-up adds nothing
    // Index 13 is unused so far, so an item added by mistake would show there. Index 0 in the
    // looked-up item means nothing is held.
    refused[2] = 13;
    Dispatch(refused);
    EXPECT_EQ(Inventory(13).index, 0);
}

TEST_F(ItemWindowPacketsTest, ShortAndGarbageListsAreSafe) {
    for (int id : {73, 74, 90, 94, 95, 58}) UIWindowMgr::RegisterWindowClass(id, nullptr);
    // Each pair is a packet id and the shortest length its handler accepts: 4 for id and length
    // alone, 6 with a kind, 8 with a context, and the full 33 for the fixed packet.
    const std::pair<uint16_t, int> ids[] = {{0x01AD, 4}, {0x025A, 6}, {0x01A6, 4}, {0x00A0, 33},
                                            {0x0B3E, 8}, {0x0177, 4}, {0x017B, 4}};
    uint8_t seed = 1;
    for (const auto& [id, minimum] : ids) tal::test::ExpectShortPacketsDropped(mode, id, minimum, seed++);
}

TEST_F(ItemWindowPacketsTest, ItemWindowRequests) {
    struct Case {
        const char* what;
        int message;
        intptr_t a, b;
        Bytes packet;
    };
    // Numbers go out low byte first: 5150 is 0x141E and becomes 1E 14 0 0. A choice of -1 is sent
    // as 0xFFFF for identify, but closing the egg list sends nothing. For message 154 b selects
    // the request: 0 gives 0x01AF with a 16-bit kind, while 4242 gives 0x0980 with a one-byte kind
    // and the context behind it.
    const Case cases[] = {
        {"identify", 121, 7, 0, {0x78, 0x01, 7, 0}},
        {"identify given up", 121, -1, 0, {0x78, 0x01, 0xFF, 0xFF}},
        {"card into an item", 124, 7, 3, {0x7C, 0x01, 3, 0, 7, 0}},
        {"hatch", 146, 5, 0, {0xA7, 0x01, 5, 0}},
        {"the egg list closed", 146, -1, 0, {}},
        {"taming", 149, 5150, 0, {0x9F, 0x01, 0x1E, 0x14, 0, 0}},
        {"ammunition", 153, 1750, 0, {0xAE, 0x01, 0xD6, 0x06, 0, 0}},
        {"making of a kind", 207, 998, 6, {0x5B, 0x02, 6, 0, 0xE6, 0x03, 0, 0}},
        {"cart", 154, 13, 0, {0xAF, 0x01, 13, 0}},
        {"cart with a context", 154, 10, 4242, {0x80, 0x09, 10, 0x92, 0x10, 0, 0}},
        {"spell", 163, 54, 0, {0xCE, 0x01, 54, 0, 0, 0}},
        {"spell of a kind", 256, 54, 3, {0x43, 0x04, 54, 0, 0, 0, 3, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(SentBy(c.message, c.a, c.b), c.packet) << c.what;
}

}  // namespace
