// The answers to wearing and taking off items, as the practice server builds
// them, and another character's equipment: what the sets hold afterwards and
// when window 139 opens or closes. Short packets are refused whole.
#include "mode/game/packets/ItemPacketFixture.h"
#include "mode/game/packets/ShortPacketCheck.h"
#include "network/EquipPackets.h"

namespace equip_answer_test {

using tal::test::Bytes;
using tal::test::EquipRecord;
using tal::test::PacketBuilder;

class EquipAnswerPacketsTest : public tal::test::ItemPacketTest {
protected:
    // The location is a bit mask of wearable positions. Items made here share one item id and
    // type, so the tests can tell them apart by inventory index alone.
    static ItemInfo Bagged(int32_t index, int32_t location) {
        ItemInfo item;
        item.index = index, item.location = location, item.count = 1, item.identified = 1, item.type = 4;
        item.SetItemId(1201);
        return item;
    }
    // Reads the worn set into a fresh ItemInfo, so an empty position comes back as index 0. The
    // tests use 0 for "nothing worn", which is why no bagged item has that index.
    static int32_t WornAt(int slot) {
        ItemInfo item;
        GetGameState().GetEquipItem(item, slot);
        return item.index;
    }
};

TEST_F(EquipAnswerPacketsTest, WearAndTakeOffMoveTheItemBetweenBagAndSets) {
    CGameState& s = GetGameState();
    // Bit n of the mask stands for position n: 0x0002 is bit 1, so item 3 goes to position 1, and
    // 0x0300 is bits 8 and 9, so item 5 fills both positions 8 and 9.
    s.AddInventoryItem(Bagged(3, 0x0002), false);
    s.AddInventoryItem(Bagged(5, 0x0300), false);
    struct Step {
        const char* what;
        Bytes packet;
        std::vector<int> bag;          // inventory indexes after the step
        std::array<int32_t, 3> worn;   // indexes at positions 1, 8, 9
    };
    // The steps run in order on one game state, so each expectation builds on the step before and
    // a new step must fit between its neighbours. The last argument of both builders is the
    // result: 0 carries the move out, 1 leaves bag and worn set as they were.
    const Step steps[] = {
        {"refused", tal::net::BuildEquipAnswer(3, 0x0002, 0, 1), {3, 5}, {0, 0, 0}},
        {"an index the bag lacks", tal::net::BuildEquipAnswer(9, 0x0002, 0, 0), {3, 5}, {0, 0, 0}},
        {"the blade", tal::net::BuildEquipAnswer(3, 0x0002, 0, 0), {5}, {3, 0, 0}},
        {"a hood over two positions", tal::net::BuildEquipAnswer(5, 0x0300, 44, 0), {}, {3, 5, 5}},
        {"take-off refused", tal::net::BuildTakeOffAnswer(3, 0x0002, 1), {}, {3, 5, 5}},
        {"the hood off", tal::net::BuildTakeOffAnswer(5, 0x0300, 0), {5}, {3, 0, 0}},
        {"the blade off", tal::net::BuildTakeOffAnswer(3, 0x0002, 0), {3, 5}, {0, 0, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Dispatch(step.packet);
        // Both indexes are checked after every step, so an item that is lost, or that stays in the
        // bag while worn, shows up at once.
        for (int index : {3, 5}) {
            const bool want = std::find(step.bag.begin(), step.bag.end(), index) != step.bag.end();
            EXPECT_EQ(s.HasInventoryIndex(index), want) << index;
        }
        // The extra parentheses are needed because the macro would otherwise split the braced
        // array at its commas.
        EXPECT_EQ((std::array<int32_t, 3>{WornAt(1), WornAt(8), WornAt(9)}), step.worn);
    }
    // The hood went into the bag without a look. The 44 came with the wear answer and must survive
    // the later take-off, which carries no look of its own.
    ItemInfo hood;
    s.GetInventoryItemByIndex(hood, 5);
    EXPECT_EQ(hood.lookId, 44) << "the answer's look stays with the item";
}

TEST_F(EquipAnswerPacketsTest, ACostumeTakenOffReturnsToTheBag) {
    CGameState& s = GetGameState();
    ItemInfo scarf = Bagged(6, 0x1C00);
    // 0x1C00 combines the three bits 0x0400, 0x0800 and 0x1000. One take-off answer naming the
    // whole mask has to empty all three costume slots looked at below, not just the first.
    scarf.wearState = 0x1C00;
    s.SetCostumeItem(scarf);
    Dispatch(tal::net::BuildTakeOffAnswer(6, 0x1C00, 0));
    EXPECT_TRUE(s.HasInventoryIndex(6));
    for (int slot : {0, 8, 9}) {
        ItemInfo left;
        s.GetCostumeEquipItem(left, slot);
        EXPECT_EQ(left.index, 0) << slot;
    }
}

TEST_F(EquipAnswerPacketsTest, AnotherCharactersEquipmentOpensAndClosesItsWindow) {
    Probe<139>();
    tal::net::ViewedEquipment viewed;
    viewed.name = "Orlwyn Tassel";
    viewed.job = 7, viewed.hairStyle = 3, viewed.bodyPalette = 2, viewed.hairPalette = 5, viewed.bodyStyle = 1;
    viewed.sex = 1;
    tal::net::ListItem cap, cape, bag;
    cap.index = 4, cap.itemId = 2205, cap.type = 5, cap.locations = cap.worn = 0x0100;
    cape.index = 9, cape.itemId = 19001, cape.type = 5, cape.locations = cape.worn = 0x2000;  // a costume
    bag.index = 11, bag.itemId = 1201, bag.type = 4, bag.locations = 0x0002;                  // not worn
    // Two of the three records are worn. Mask 0x0100 belongs to the normal set and 0x2000 to the
    // costume set, so the handler has to sort the records by their worn mask.
    viewed.items = {cap, cape, bag};
    Bytes packet = tal::net::BuildViewedEquipment(viewed);
    packet.push_back(0xEE);  // a record cut short is not read
    // Byte 2 is the low byte of the packet's length and has to count the added byte, or the packet
    // would not match its stated size. Writing this byte alone is enough while the addition does
    // not carry into the high byte.
    packet[2] = static_cast<uint8_t>(packet.size());
    Dispatch(packet);

    CGameState& s = GetGameState();
    EXPECT_STREQ(s.m_looks.viewed.name.data(), "Orlwyn Tassel");
    // The looks have an order of their own: job 7 comes first, hair style 3 third, then body
    // palette 2 and hair palette 5.
    EXPECT_EQ((std::array<int32_t, 6>{s.m_looks.viewed.looks[0], s.m_looks.viewed.looks[1], s.m_looks.viewed.looks[2],
                                       s.m_looks.viewed.looks[3], s.m_looks.viewed.looks[4], s.m_looks.viewed.looks[5]}),
              (std::array<int32_t, 6>{7, 1, 3, 2, 5, 1}));
    ItemInfo item;
    // The cap's 0x0100 is bit 8 and lands in slot 8 of the normal set, while the cape's 0x2000
    // lands in slot 2 of the costume set.
    s.GetViewedEquipItem(item, 8);
    EXPECT_EQ(item.index, 4);
    s.GetViewedCostumeItem(item, 2);
    EXPECT_EQ(item.index, 9);
    // The bag item has locations but no worn mask set. Being wearable must not be enough to show
    // it in a slot.
    for (int slot = 0; slot < 10; ++slot) {
        s.GetViewedEquipItem(item, slot);
        EXPECT_NE(item.index, 11) << "an item not worn is not shown";
    }
    EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(139), nullptr);
    Dispatch(packet);
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(139), nullptr) << "a second arrival closes the open window";
    // The viewed sets and looks live in the shared game state, so they are emptied here to keep
    // them out of later tests.
    s.ClearViewedEquipItems();
    s.ClearViewedCostumeItems();
    s.m_looks.viewed = {};
}

TEST_F(EquipAnswerPacketsTest, ShortPacketsAreRefused) {
    tal::test::ExpectShortPacketsDropped(mode, tal::net::kEquipAnswer, 11, 3);
    tal::test::ExpectShortPacketsDropped(mode, tal::net::kTakeOffAnswer, 9, 5);
    // This packet varies in length with its item records, so the size of its header is the bound
    // used for the short cuts.
    tal::test::ExpectShortPacketsDropped(mode, tal::net::kViewedEquipment, tal::net::kViewedEquipmentHeader, 7);
    GetGameState().ClearViewedEquipItems();
    GetGameState().ClearViewedCostumeItems();
    GetGameState().m_looks.viewed = {};
    UIWindowMgr::RegisterWindowClass(139, nullptr);
}

}  // namespace equip_answer_test
