// Single-item notices: a worn item's card, a reserved item, and the package
// log, which a hostile item name must not lead out of its folder.
#include "app/CommandLine.h"
#include "mode/game/packets/ItemPacketFixture.h"
#include "mode/game/packets/PackageItemLog.h"
#include "platform/Fs.h"
#include "platform/LocalTime.h"
#include "script/ItemTablesState.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

using tal::test::Bytes;
using tal::test::ChatNotes;
using tal::test::PacketBuilder;

// Checks what single-item packets do to worn and reserved items, and which files a package packet
// may leave on disk. The log tests name items in the global item table, dispatch Package() packets
// and then list the folder, so names, files and the run's budget carry over from one packet to the
// next within a test. Paths are relative to the working folder, which holds both the log folder
// and the fixture's data folder.
class ItemNoticePacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        // The log is asked for, with a fresh run's budget.
        GetLaunchArguments().packageLog = true;
        tal::packets::PackageLogRunBudget() = {};
    }
    // Runs after a failed assertion too, so the option, the budget and the named items do not
    // reach the next test. The base teardown comes last, once this class has put back its own
    // state.
    void TearDown() override {
        GetLaunchArguments().packageLog = false;
        tal::packets::PackageLogRunBudget() = {};
        for (int32_t id : named_) ItemTables().items.erase(id);
        ItemPacketTest::TearDown();
    }
    // The id is remembered because the table outlives the test. TearDown erases the whole entry,
    // not just the name.
    void NameItem(int32_t id, const char* name) {
        ItemTables().items[id].identifiedName = name;
        named_.push_back(id);
    }
    // A record is 10 bytes: item id, a 16-bit number and the amount. The log prints the amount
    // after the name and the 16-bit number in brackets, so {11701, 2, 5} ends in 5 and (2).
    static Bytes Package(uint32_t packageId, const std::vector<std::array<uint32_t, 3>>& records) {
        PacketBuilder p(0x0A31);
        p.w.U32(packageId);
        for (const auto& r : records) {
            p.w.U32(r[0]);
            p.w.U16(static_cast<uint16_t>(r[1]));
            p.w.U32(r[2]);
        }
        return p.Done();
    }
    // The files of the log folder, and every file of the working folder.
    static std::vector<std::string> FilesUnder(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), folder).generic_string());
        // Directory iteration has no fixed order. Sorting puts ").txt" before ")_1.txt", which the
        // counter test relies on.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::vector<int32_t> named_;
};

TEST_F(ItemNoticePacketsTest, AWornItemsCardIsSetAndCleared) {
    ItemInfo helm;
    helm.index = 4;
    helm.count = 1;
    helm.wearState = 0x0100;
    GetGameState().EquipItem(helm);
    // Sends one change for location 0x0100, the helm's, and returns the four cards as they stand
    // afterwards. Calls build on each other because the helm stays worn.
    auto card = [&](uint8_t action, int16_t slot, uint32_t id) {
        PacketBuilder p(0x0A3F, false);
        p.w.I16(0x0100);
        p.w.I16(slot);
        p.w.U32(id);
        p.w.U8(action);
        Dispatch(p.Done());
        ItemInfo worn;
        GetGameState().GetEquipItem(worn, 8);
        return std::vector<int32_t>(worn.cards, worn.cards + 4);
    };
    EXPECT_EQ(card(1, 2, 4001), (std::vector<int32_t>{0, 0, 4001, 0}));
    EXPECT_EQ(card(1, 4, 4002), (std::vector<int32_t>{0, 0, 4001, 0})) << "slots 0-3 only";
    // Action 9 leaves the slot as it was. Action 3 clears it, though the packet names card 4003
    // and the slot holds 4001.
    EXPECT_EQ(card(9, 2, 4003), (std::vector<int32_t>{0, 0, 4001, 0}));
    EXPECT_EQ(card(3, 2, 4003), (std::vector<int32_t>{0, 0, 0, 0}));
    // An empty location changes nothing.
    PacketBuilder p(0x0A3F, false);
    p.w.I16(0x0001);
    p.w.I16(0);
    p.w.U32(4001);
    p.w.U8(1);
    Dispatch(p.Done());
    // Location 0x0001 is slot 0, where nothing is worn; index 0 shows that the card created no
    // record there.
    ItemInfo empty;
    GetGameState().GetEquipItem(empty, 0);
    EXPECT_EQ(empty.index, 0);
}

TEST_F(ItemNoticePacketsTest, AReservedItemLeavesTheInventoryWithItsUsedOptions) {
    ItemInfo tonic;
    tonic.index = 6;
    tonic.count = 10;
    tonic.SetItemId(11701);
    GetGameState().AddInventoryItem(tonic, false);
    // The item data is the same for each result, so the result byte alone separates success from
    // failure.
    auto reserved = [](uint8_t result) {
        PacketBuilder p(0x0A05, false);
        p.w.U8(result);
        p.w.I16(6);
        p.w.I16(4);
        p.w.U32(11701);
        p.w.U8(0);
        p.w.U8(1);
        p.w.U8(0);
        p.w.U8(3);
        for (uint32_t c : {4001u, 0u, 0u, 0u}) p.w.U32(c);
        for (int16_t id : {5, 0, 7, 0, 0}) {
            p.w.I16(id);
            p.w.I16(static_cast<int16_t>(id * 2));
            p.w.U8(1);
        }
        p.w.I16(321);
        p.w.U8(1);
        p.w.U32(0x10);
        return p.Done();
    };
    Dispatch(reserved(0));
    // 10 less the 4 that were reserved.
    EXPECT_EQ(Inventory(6).count, 6);
    ItemInfo kept;
    GetGameState().GetReservedItem(kept, 0);
    EXPECT_EQ(kept.count, 4);
    EXPECT_EQ(kept.refine, 3);
    EXPECT_EQ(kept.cards[0], 4001);
    EXPECT_EQ(kept.location, 0x10);
    // Empty slots are skipped: option 7 moves from third place to second and keeps its value, 14.
    ASSERT_EQ(kept.optionCount, 2);
    EXPECT_EQ(kept.options[1].id, 7);
    EXPECT_EQ(kept.options[1].value, 14);
    EXPECT_EQ(GetGameState().m_mailAttachments.word, 321);
    EXPECT_EQ(LastChat(), "M2594");
    EXPECT_EQ(ChatNotes().back().colour, 0x0064FFFFu);
    const std::pair<uint8_t, const char*> failures[] = {{1, "M2630"}, {2, "M2629"}, {3, "M2697"}, {4, "M2699"}};
    for (const auto& [result, text] : failures) {
        Dispatch(reserved(result));
        EXPECT_EQ(LastChat(), text);
    }
    ChatNotes().clear();
    // Result 5 has no text. The chat is cleared first, as the line for failure 4 would otherwise
    // still be there.
    Dispatch(reserved(5));
    EXPECT_TRUE(ChatNotes().empty());
    EXPECT_EQ(Inventory(6).count, 6) << "only a success moves the item";
}

TEST_F(ItemNoticePacketsTest, ThePackageLogIsWrittenOnceADayWithACounter) {
    NameItem(12001, "Spring Basket");
    NameItem(11701, "Dewberry Tonic");
    NameItem(1201, "Mirel Blade");
    // The amounts 5 and 1 make the 6 in the closing line; the 2 and 0 in brackets are not added.
    Dispatch(Package(12001, {{11701, 2, 5}, {1201, 0, 1}}));
    // The same package on the same day gets a second file, with _1 in its name. Without records it
    // still writes both rules and a total of 0.
    Dispatch(Package(12001, {}));
    const std::vector<std::string> files = FilesUnder("PackageItemTest");
    ASSERT_EQ(files.size(), 2u);
    tal::platform::LocalFields d;
    tal::platform::ToLocalFields(tal::platform::TimeNow(), d);
    // Month and day carry no leading zero: 5 March 2024 gives 2024_3_5.
    const std::string day = std::to_string(d.year) + "_" + std::to_string(d.month) + "_" + std::to_string(d.day);
    EXPECT_EQ(files[0], "Spring Basket(" + day + ").txt");
    EXPECT_EQ(files[1], "Spring Basket(" + day + ")_1.txt");
    EXPECT_EQ(dir.Read("PackageItemTest/" + files[0]),
              "============================START============================\n"
              "Dewberry Tonic\t\t\t5\t(2)\n"
              "Mirel Blade\t\t\t1\t(0)\n"
              "============================END============================\n"
              "Unpacked 6 Packages\n");
    EXPECT_EQ(dir.Read("PackageItemTest/" + files[1]),
              "============================START============================\n"
              "============================END============================\n"
              "Unpacked 0 Packages\n");
}

// Names from the item table (which a server picks by id) stay inside the
// log folder, short, and the counter stops.
TEST_F(ItemNoticePacketsTest, HostileNamesStayInsideTheLogFolder) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"../../escape", "escape"},
        {"..\\..\\..\\escape", "escape"},
        {"/etc/passwd", "etcpasswd"},
        {"C:\\boot", "Cboot"},
        {"....", "package"},
        {"", "package"},
        {"tab\tand\nline", "tabandline"},
        {"\xB0\xA1\xB0", "\xB0\xA1"},
    };
    // In these cases dots, slashes, the colon and control characters vanish and the rest closes
    // up, so /etc/passwd becomes etcpasswd. A name with nothing left becomes package. In the last
    // case the byte pair is kept and the single byte after it, which has no partner, is cut.
    for (const auto& c : cases) EXPECT_EQ(tal::packets::PackageLogFileName(c.name), c.file) << c.name;
    EXPECT_EQ(tal::packets::PackageLogFileName(std::string(500, 'a')).size(), tal::packets::kPackageLogNameMax);

    NameItem(12002, "../../../outside");
    for (int i = 0; i < 3; ++i) Dispatch(Package(12002, {{1201, 1, 1}}));
    const std::vector<std::string> all = FilesUnder(".");
    // data/ is allowed because the fixture writes its message table there; other files must be
    // logs under the cleaned name.
    for (const std::string& f : all)
        EXPECT_TRUE(f.rfind("PackageItemTest/outside(", 0) == 0 || f.rfind("data/", 0) == 0) << f;
    EXPECT_EQ(FilesUnder("PackageItemTest").size(), 3u);

    // A thousand and one logs of one day: the counter stops, nothing more is written.
    for (int i = 3; i <= tal::packets::kPackageLogMaxCounter + 1; ++i)
        tal::packets::WritePackageItemLog(12002, {});
    // The first log has no number and the last has the maximum, hence one file more than the
    // maximum. Three came from packets and the loop makes one call fewer than the maximum, so its
    // final call already finds no name free.
    EXPECT_EQ(FilesUnder("PackageItemTest").size(), static_cast<size_t>(tal::packets::kPackageLogMaxCounter + 1));
    // An empty return tells the caller that no file was written.
    EXPECT_EQ(tal::packets::WritePackageItemLog(12002, {}), "");
}

// A server cannot fill the disk: without the option nothing is written, and
// with it a run writes a bounded number of files and bytes.
TEST_F(ItemNoticePacketsTest, ThePackageLogIsWrittenOnlyWhenAskedAndWithinARunsBudget) {
    NameItem(12003, "Dew Crate");
    NameItem(1201, "Mirel Blade");
    GetLaunchArguments().packageLog = false;
    for (int i = 0; i < 5; ++i) Dispatch(Package(12003, {{1201, 1, 1}}));
    // With the option off, not even the folder is made.
    EXPECT_FALSE(std::filesystem::exists("PackageItemTest"));

    GetLaunchArguments().packageLog = true;
    // Thirty packets go beyond the file budget. They share one name, so their files differ by the
    // counter alone.
    for (int i = 0; i < tal::packets::kPackageLogRunFiles + 30; ++i) Dispatch(Package(12003, {{1201, 1, 1}}));
    EXPECT_EQ(FilesUnder("PackageItemTest").size(), static_cast<size_t>(tal::packets::kPackageLogRunFiles));

    // The byte budget: the largest packet's log is about 200 KB; a run takes
    // about five of them and then no more, though files are left.
    tal::packets::PackageLogRunBudget() = {};
    // With a fresh budget and an empty folder, the sum below counts just the ten packets that
    // follow.
    std::filesystem::remove_all("PackageItemTest");
    // The most records one packet can hold: 8 bytes of header and package id plus 6552 times 10
    // make 65528, and one more record would pass the 65535 that a 16-bit length can state.
    const std::vector<std::array<uint32_t, 3>> many(6552, {1201, 1, 1});
    uintmax_t written = 0;
    for (int i = 0; i < 10; ++i) Dispatch(Package(12003, many));
    for (const std::string& f : FilesUnder("PackageItemTest"))
        written += std::filesystem::file_size("PackageItemTest/" + f);
    EXPECT_LE(written, tal::packets::kPackageLogRunBytes);
    // The lower bound shows that the budget is really used and not closed after a small log; fewer
    // than 10 files shows that it ended the writing early.
    EXPECT_GT(written, tal::packets::kPackageLogRunBytes / 2);
    EXPECT_LT(FilesUnder("PackageItemTest").size(), 10u);
}

TEST_F(ItemNoticePacketsTest, NoFolderNoLog) {
    // A regular file takes the folder's name, so the folder cannot be made. The packet must still
    // be handled, and the file must keep its text.
    dir.Write("PackageItemTest", "a file where the folder would be");
    Dispatch(Package(12001, {{1201, 1, 1}}));
    EXPECT_EQ(dir.Read("PackageItemTest"), "a file where the folder would be");
}

}  // namespace
