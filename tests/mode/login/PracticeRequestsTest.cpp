// The practice server's request table: every family registers its own map
// requests, no id is claimed by two of them, and a request of each family,
// sent by a player on the map, is answered by that family.
#include "LoginTestSupport.h"
#include "PracticeBot.h"
#include "PracticeCaptcha.h"
#include "PracticeClient.h"
#include "PracticeEmblems.h"
#include "PracticeGroundItems.h"
#include "PracticeGuild.h"
#include "PracticeItemNews.h"
#include "PracticeItemWindows.h"
#include "PracticeItems.h"
#include "PracticeRequests.h"
#include "PracticeServer.h"
#include "PracticeShortcuts.h"
#include "PracticeMerchant.h"
#include "PracticeStorage.h"
#include "SampleMap.h"
#include "foundation/ByteWriter.h"
#include "network/CPacketLengthTable.h"
#include "network/GamePackets.h"
#include "network/ItemPackets.h"
#include "network/NoticePackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace practice_requests_test {

using tal::practice::RequestFamily;
using tal::practice::RequestTable;
using tal::test::PracticeBot;
using tal::test::PracticeFixture;

// Four hex digits cover any 16-bit id, so the text is six characters and its terminator, which
// fits the eight bytes: 0x0103 comes out as "0x0103".
std::string Hex(uint16_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", id);
    return text;
}

// Every id two or more of the families claim, with the families' names.
std::map<uint16_t, std::string> ClaimedTwice(const std::vector<RequestFamily>& families) {
    // Each family fills a table of its own here, so one family's claim cannot hide another's.
    // Names are pushed in the order of the families, which is the order the joined text shows them
    // in.
    std::map<uint16_t, std::vector<std::string>> claims;
    for (const RequestFamily& family : families) {
        RequestTable own;
        family.add(own);
        for (uint16_t id : own.Ids()) claims[id].push_back(family.name);
    }
    std::map<uint16_t, std::string> twice;
    for (const auto& [id, names] : claims) {
        if (names.size() < 2) continue;
        // The first use of twice[id] creates an empty string, and that emptiness decides the
        // separator: "first" goes in bare, then ", second" follows, giving "first, second".
        for (const std::string& name : names) twice[id] += (twice[id].empty() ? "" : ", ") + name;
    }
    return twice;
}

// These two lists overlap in 0x0103 alone, which gives the check a clash with a known result. The
// handlers can be null because the test inspects the tables and never dispatches a request.
void ClaimOneTwoThree(RequestTable& table) { table.Add({0x0101, 0x0102, 0x0103}, nullptr); }
void ClaimThreeFour(RequestTable& table) { table.Add({0x0103, 0x0104}, nullptr); }

TEST(PracticeRequests, NoIdIsClaimedByTwoFamilies) {
    // The check itself sees a claim made twice, and the table notes it.
    const std::vector<RequestFamily> clashing = {{"first", ClaimOneTwoThree}, {"second", ClaimThreeFour}};
    const std::map<uint16_t, std::string> clash = ClaimedTwice(clashing);
    // This has to be fatal: the next lines dereference begin(), which an empty map does not have.
    ASSERT_EQ(clash.size(), 1u);
    EXPECT_EQ(clash.begin()->first, 0x0103);
    EXPECT_EQ(clash.begin()->second, "first, second");
    RequestTable both;
    for (const RequestFamily& family : clashing) family.add(both);
    // With both families added to one table, the second claim of 0x0103 displaces the first, and
    // Replaced() must report that id and no other.
    EXPECT_EQ(both.Replaced(), std::vector<uint16_t>{0x0103});

    // Looping over the result gives each clashing id a failure of its own with the families'
    // names, where a plain check for emptiness would tell nothing about who clashed.
    for (const auto& [id, names] : ClaimedTwice(tal::practice::RequestFamilies()))
        ADD_FAILURE() << Hex(id) << " is claimed by " << names;
    // ClaimedTwice looks at the families one by one; this looks at the assembled table the map
    // uses, which must not have had an entry displaced either.
    EXPECT_TRUE(tal::practice::MapRequestTable().Replaced().empty());
    for (const RequestFamily& family : tal::practice::RequestFamilies()) {
        RequestTable own;
        family.add(own);
        // A family without ids can clash with nobody, so it would pass the checks above without
        // proving anything.
        EXPECT_FALSE(own.Ids().empty()) << family.name << " registers nothing";
    }
}

// A request as the client sends it: a fixed-length one padded with zeros to
// its length, a variable one framed with its length.
class Request {
public:
    // The id comes first on the wire. For a variable request two zero bytes hold the place of the
    // length word, so the fields added afterwards already sit at their final offsets.
    explicit Request(uint16_t id) : id_(id) {
        w_.U16(id);
        if (Variable()) w_.U16(0);
    }
    // The comma expression writes the value and then yields the request itself, which lets a whole
    // packet be written as one chained expression in the rows below.
    Request& U8(uint8_t v) { return w_.U8(v), *this; }
    Request& U16(uint16_t v) { return w_.U16(v), *this; }
    Request& U32(uint32_t v) { return w_.U32(v), *this; }
    Request& Text(const std::string& text, size_t size) { return w_.FixedString(text, size), *this; }
    std::vector<uint8_t> Bytes() const {
        const auto [kind, size] = PacketLengthTable().Find(id_);
        // Framing works on a copy of the writer because Bytes() is const; the request stays as
        // built and can be asked for its bytes again.
        if (Variable()) return tal::ByteWriter(w_).Framed();
        std::vector<uint8_t> bytes = w_.Bytes();
        // The resize below pads a short request but would silently cut a long one, dropping fields
        // from its end. The expectation reports that first; it is non-fatal because a function
        // returning a value cannot use the ASSERT form.
        EXPECT_LE(bytes.size(), static_cast<size_t>(size)) << Hex(id_) << " is longer than its length";
        bytes.resize(static_cast<size_t>(size), 0);
        return bytes;
    }

private:
    bool Variable() const { return PacketLengthTable().Find(id_).first == 0; }
    uint16_t id_;
    tal::ByteWriter w_;
};

// The two players of the session: the first arrival masters the practice guild.
enum Who { kFirst, kSecond };

using Packets = std::vector<std::vector<uint8_t>>;

// Ids travel low byte first: the bytes 03 01 give 0x0103. The packet must hold at least two bytes,
// as nothing here checks its size.
uint16_t IdOf(const std::vector<uint8_t>& packet) { return static_cast<uint16_t>(packet[0] | (packet[1] << 8)); }

// The 16 bits at the offset of the first packet of the id; 0 when none came.
uint16_t Field16(const Packets& got, uint16_t id, size_t offset) {
    // A packet of the right id that is too short for the field is passed over and the search goes
    // on. Offset 4, for instance, needs six bytes. A returned 0 may also be a field that really
    // holds 0.
    for (const std::vector<uint8_t>& packet : got)
        if (IdOf(packet) == id && packet.size() >= offset + 2) return static_cast<uint16_t>(packet[offset] | (packet[offset + 1] << 8));
    return 0;
}

struct Step {
    // When make is set, Play calls it and ignores bytes, so such steps leave bytes as {}. Steps
    // with a fixed request leave make at its empty default.
    Who from;
    std::vector<uint8_t> bytes;
    // Or made from what the player got for the step before (an offer's index).
    std::function<std::vector<uint8_t>(const Packets& got)> make = {};
};

// Rows are filled by position, so the order of these fields matters to the whole table below. A
// row that sets crosses must also spell out check, as "guild info" does with {}.
struct Row {
    const char* family;
    std::vector<Step> steps;  // the family's request last, what makes it answerable before
    Who answered;             // the player the answer reaches
    uint16_t answer;          // 0: the row's check says what the request did
    std::function<bool()> check = {};
    bool crosses = false;  // the request takes the player across the map: he loads it again after
};

class PracticeRequestsSession : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the second account is added here. The players then enter one after the other, and
        // swapping them would change who arrives first and so who masters the guild.
        ASSERT_TRUE(f.server.Store().AddAccount("wrenfield", "pebblelane2", 0));
        ASSERT_TRUE(first.EnterMap("wayfarer", "lantern7", "Ressa Vale"));
        ASSERT_TRUE(second.EnterMap("wrenfield", "pebblelane2", "Corwin Ashby"));
    }

    PracticeBot& Bot(Who who) { return who == kFirst ? first : second; }

    // What the player got up to the answer of a keep-alive sent now: the
    // server answers in order, so nothing sent before is still to come.
    Packets Fence(Who who) {
        Packets got;
        std::vector<uint8_t> tick;
        // The packets that arrive ahead of the tick are collected in got. This also makes absence
        // testable: if a packet is not in the result, the requests sent before did not cause it,
        // and no waiting time has to be guessed.
        Bot(who).Send(tal::net::BuildBare(tal::net::kGameKeepAlive));
        EXPECT_TRUE(Bot(who).TakeAny(tick, {tal::net::kServerTick}, {}, 1 << 30, &got)) << "no keep-alive answer";
        return got;
    }

    // What a row's request brought its answered player.
    Packets Play(const Row& row) {
        // Both players are drained first. Otherwise a packet left over from the row before could
        // pass for this row's answer.
        Fence(kFirst);
        Fence(kSecond);
        Packets got;
        for (const Step& step : row.steps) {
            // A step's make sees what its own predecessor brought, since got is overwritten after
            // each send. The bytes are kept in the member so that the test can check afterwards
            // whose id the last request carried.
            request = step.make ? step.make(got) : step.bytes;
            Bot(step.from).Send(request);
            got = Fence(step.from);
        }
        // When the answer goes to the other player, his packets replace the sender's. In "trade"
        // the first player sends 0x00E4 and the second is to get 0x00E5. The sender's fence has
        // already run, so the request has been handled by the time the second is asked.
        if (row.answered != row.steps.back().from) got = Fence(row.answered);
        return got;
    }

    PracticeFixture f;
    // The bots are built on the server inside f, so f must be declared before them: members are
    // constructed in this order and destroyed in reverse, which ends the bots before the server.
    PracticeBot first{f.server}, second{f.server};
    std::vector<uint8_t> request;  // the last a row sent
};

std::vector<uint8_t> Said(const std::string& name, const std::string& line) {
    // The client sends its own name in front of the line, as in "Ressa Vale : !card". Lines
    // starting with "!" serve the rows as a first step that sets up what the real request then
    // acts on.
    return tal::net::BuildChatRequest(name + " : " + line);
}

TEST_F(PracticeRequestsSession, EachFamilyAnswersARequestOfItsOwn) {
    const uint32_t firstAccount = first.accountId, secondAccount = second.accountId;
    const std::string firstName = "Ressa Vale", secondName = "Corwin Ashby";
    const int startX = tal::tools::kSampleStartCellX, startY = tal::tools::kSampleStartCellY;
    // The index an offer named, as the client would send it back.
    auto offered = [](uint16_t request, uint16_t offer, size_t offset) {
        // The inner function runs long after this call has returned, so it captures the ids and
        // the offset by value. For offered(0x017A, 0x00A0, 2) it takes the 16 bits at offset 2 of
        // the first 0x00A0 packet and sends them back in 0x017A. If no offer came, the index is 0
        // and the row is left to its answer check.
        return [=](const Packets& got) { return Request(request).U16(Field16(got, offer, offset)).Bytes(); };
    };
    // All rows are built up front, once SetUp has given the bots their account and character ids.
    // They share one session, so whatever a row changes is still there for the rows played after
    // it.
    const std::vector<Row> rows = {
        {"map", {{kFirst, tal::net::BuildMoveRequest(startX + 1, startY)}}, kFirst, tal::net::kOwnMove},
        {"chat", {{kFirst, Said(firstName, "good evening")}}, kFirst, tal::net::kChatOwn},
        {"whisper", {{kFirst, tal::net::BuildWhisperRequest({"Nobody Here", "hello"})}}, kFirst,
         tal::net::kWhisperResult},
        {"shortcut",
         {{kFirst, Request(0x0B21).U16(0).U16(5).U8(0).U32(501).U16(1).Bytes()}},
         kFirst,
         0,
         [&] {
             // This request is judged by its effect, as the row names no answering packet: slot 5
             // of the first set must hold the 501 that was sent.
             const auto& held = f.server.Store().ShortcutsOf(firstAccount, tal::practice::PracticeShortcutDefaults());
             return held.set0[5].id == 501;
         }},
        {"emblem",
         {{kFirst, Request(0x0B46)
                       .U32(tal::practice::kPracticeGuildId)
                       .U32(tal::practice::PracticeEmblemVersion() + 1)
                       .Bytes()}},
         kFirst, 0x0B47},
        {"storage",
         {{kFirst, Request(0x0090).U32(tal::practice::kStorageKeeperGid).U8(1).Bytes()},
          {kFirst, Request(0x0193).Bytes()}},
         kFirst, 0x00F8},
        {"merchant", {{kFirst, Request(0x00C5).U32(tal::practice::kMerchantGid).U8(0).Bytes()}}, kFirst, 0x00C6},
        {"vending",
         {{kFirst, Request(0x01B2).Text("Lamps and wicks", 80).U8(1).U16(999).U16(1).U32(10).Bytes()}},
         kFirst, 0x0A28},
        {"placed shop", {{kFirst, Request(0x0A7F).Text("", 84).Bytes()}}, kFirst, 0x0A81},
        {"older shop", {{kFirst, Request(0x0811).U32(100).U8(1).Text("Wanted: wicks", 80).Bytes()}}, kFirst,
         0x0A81},
        {"barter", {{kFirst, Request(0x0B0F).U32(2205).U32(1).U16(0).U32(1).Bytes()}}, kFirst, 0x0B09},
        {"refine", {{kFirst, Request(0x0AA1).U16(999).Bytes()}}, kFirst, 0x0AA2},
        {"cash shop", {{kFirst, Request(0x0B4C).Bytes()}}, kFirst, 0x0B4D},
        {"swap set", {{kFirst, Request(0x0A99).U16(99).Bytes()}}, kFirst, 0x0A9A},
        {"stylist", {{kFirst, Request(0x0AFC).Bytes()}}, kFirst, 0x0A47},
        {"item box", {{kFirst, Request(0x0A4F).U16(999).U16(1).Bytes()}}, kFirst, 0x0A50},
        {"achievement", {{kFirst, Request(0x0A25).U32(1).Bytes()}}, kFirst, 0x0A26},
        {"roulette", {{kFirst, Request(0x0A19).Bytes()}}, kFirst, 0x0A1A},
        {"attendance", {{kFirst, Request(0x0AEF).Bytes()}}, kFirst, 0x0AF0},
        {"captcha", {{kFirst, Request(0x0A52).Bytes()}}, kFirst, 0x0A53},
        {"navi", {{kFirst, Request(0x019F).U32(20001).Bytes()}}, kFirst, 0x01A0},
        {"notice", {{kFirst, Said(firstName, "!feel 1")}, {kFirst, Request(0x0254).U8(1).Bytes()}}, kFirst, 0x020E},
        {"entry queue", {{kFirst, Request(0x08D7).Text("Ember Trial", 24).Bytes()}}, kFirst, 0x08D8},
        {"limited tool", {{kFirst, Request(0x0B51).Bytes()}}, kFirst, 0x0B52},
        {"guild", {{kFirst, Request(0x014D).Bytes()}}, kFirst, 0x014E},
        {"guild info", {{kFirst, Request(0x0B28).U8(1).Bytes()}}, kFirst, 0x0A4B, {}, true},
        {"skill tree", {{kFirst, Request(0x0112).U16(5).Bytes()}}, kFirst, 0x010E},
        {"party",
         {{kFirst, Request(0x02C4).Text(secondName, 24).Bytes()},
          {kSecond, Request(0x02C7).U32(firstAccount).U8(1).Bytes()}},
         kSecond, 0x0AE5},
        {"party setting", {{kFirst, Request(0x00BF).U8(3).Bytes()}}, kFirst, 0x00C0},
        {"recruit", {{kSecond, Request(0x0AE6).U32(first.chosen.charId).U32(firstAccount).Bytes()}}, kFirst, 0x0AE7},
        {"friend", {{kFirst, Request(0x0203).U32(secondAccount).U32(second.chosen.charId).Bytes()}}, kFirst, 0x020A},
        {"mail", {{kFirst, Request(0x0AC0).Bytes()}}, kFirst, 0x0AC2},
        {"name", {{kFirst, Request(0x0369).U32(secondAccount).Bytes()}}, kFirst, 0x0AF7},
        {"chat room", {{kFirst, Request(0x00D5).U16(5).U8(1).Text("", 8).Text("Lantern readers", 16).Bytes()}},
         kFirst, 0x00D6},
        {"companion", {{kFirst, Request(0x01A1).U8(2).Bytes()}}, kFirst, 0x01A4},
        {"homun", {{kFirst, Request(0x022D).U16(0).U8(1).Bytes()}}, kFirst, 0x09F7},
        {"bank", {{kFirst, Request(0x09AB).U32(firstAccount).Bytes()}}, kFirst, 0x09A6},
        {"equip", {{kFirst, Request(0x0A2E).U32(1).Bytes()}}, kFirst, 0x0A2F},
        {"item", {{kFirst, Request(0x0439).U16(999).U32(firstAccount).Bytes()}}, kFirst, tal::net::kItemUsed},
        {"item result", {{kFirst, Said(firstName, "!card")}, {kFirst, {}, offered(0x017A, 0x00A0, 2)}}, kFirst,
         0x017B},
        {"making",
         {{kFirst, Said(firstName, "!arrows")},
          {kFirst, {}, [](const Packets& got) {
               // Both values come from the same 0x01AD packet, which the "!arrows" line before
               // brought: the 16 bits at offset 4 and those at offset 6 go back unchanged.
               return Request(0x01AE).U16(Field16(got, 0x01AD, 4)).U16(Field16(got, 0x01AD, 6)).Bytes();
           }}},
         kFirst, 0x00A0},
        {"item merge", {{kFirst, Request(0x096E).U16(999).Bytes()}}, kFirst, 0x096F},
        {"deal",
         {{kFirst, Said(firstName, "!convert")},
          {kFirst, Request(0x07E4).U32(tal::practice::PracticeItems::kWeaponType).U32(1).U16(3).U16(1).Bytes()}},
         kFirst, tal::net::kItemListStart},
        {"item window", {{kFirst, Said(firstName, "!appraise")}, {kFirst, {}, offered(0x0178, 0x0177, 4)}}, kFirst,
         0x0179},
        {"social", {{kFirst, tal::net::BuildGroupChatRequest(0x098D, firstName + " : by the lamps")}}, kFirst,
         0x098E},
        {"booking",
         {{kFirst, Request(0x0802)
                       .U16(1)
                       .U16(1)
                       .U16(0xFFFF)
                       .U16(0xFFFF)
                       .U16(0xFFFF)
                       .U16(0xFFFF)
                       .U16(0xFFFF)
                       .U16(0xFFFF)
                       .Bytes()}},
         kFirst, 0x0803},
        {"trade", {{kFirst, Request(0x00E4).U32(secondAccount).Bytes()}}, kSecond, 0x00E5},
        {"skill use", {{kFirst, Request(0x0438).U16(1).U16(5).U32(20001).Bytes()}}, kFirst, 0x01DE},
        {"store", {{kFirst, Request(0x0835).U8(0).U32(0).U32(0).U8(1).U8(0).U32(1).Bytes()}}, kFirst, 0x0837},
        {"memorial", {{kFirst, Said(firstName, "!memorial")}, {kFirst, Request(0x02CF).U32(3).Bytes()}}, kFirst, 0x02CE},
        {"character", {{kFirst, Request(0x08B5).U32(1).Bytes()}}, kFirst, 0x08B6},
        {"npc", {{kFirst, Request(0x0090).U32(30001).U8(1).Bytes()}}, kFirst, 0x00B4},
        {"status", {{kFirst, Request(0x00BB).U16(13).U8(1).Bytes()}}, kFirst, 0x00BC},
        {"chance", {{kFirst, Said(firstName, "!chance")}, {kFirst, Request(0x0B16).Bytes()}}, kFirst, 0x0B17},
        {"ground item", {{kFirst, Request(0x0363).U16(2).U16(1).Bytes()}}, kSecond, tal::practice::kGroundItem},
    };
    // The families drive the loop, not the rows, so a family added to the server without a row
    // here fails. It also means that the rows are played in the families' order, whatever their
    // order above.
    for (const RequestFamily& family : tal::practice::RequestFamilies()) {
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return family.name == std::string(r.family); });
        if (row == rows.end()) {
            ADD_FAILURE() << family.name << " has no row";
            continue;
        }
        const Packets got = Play(*row);
        RequestTable own;
        family.add(own);
        // Checked against a table of this family alone, so a row cannot pass on another family's
        // request. Only the last step counts: "storage" opens with 0x0090, which is the request of
        // the "npc" row, but ends with its own 0x0193.
        EXPECT_NE(own.Find(IdOf(request)), nullptr) << family.name << ": " << Hex(IdOf(request)) << " is not its own";
        std::string ids;
        for (const std::vector<uint8_t>& packet : got) ids += " " + Hex(IdOf(packet));
        // The answer may come among other packets, so it is searched for rather than expected
        // alone. A row with neither an answer nor a check proves nothing and is reported as a
        // failure.
        if (row->answer != 0)
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const auto& p) { return IdOf(p) == row->answer; }))
                << family.name << ": not answered by " << Hex(row->answer) << "; got" << ids;
        else if (row->check)
            EXPECT_TRUE(row->check()) << family.name << ": the request did nothing; got" << ids;
        else
            ADD_FAILURE() << family.name << ": got" << ids;
        // Without this the player would not have loaded the map again when the next family's row
        // is played. What the notice brings is drained by the fences at the start of that row.
        if (row->crosses) first.Send(tal::net::BuildBare(tal::net::kMapLoaded));
    }
}

// What the player got of the id, in the order it came.
Packets Of(const Packets& got, uint16_t id) {
    Packets of;
    for (const std::vector<uint8_t>& packet : got)
        if (IdOf(packet) == id) of.push_back(packet);
    return of;
}

uint32_t Field32(const std::vector<uint8_t>& packet, size_t offset) {
    // A packet too short for the field gives 0 instead of a read past its end; offset 6 needs ten
    // bytes.
    return packet.size() < offset + 4 ? 0 : tal::practice::Word(packet.data() + offset);
}

int HeldOf(const tal::practice::PracticeItems& items, uint32_t itemId) {
    // The counts of all entries with this id are added up, so comparing before and after does not
    // depend on how the bag splits them into stacks.
    int held = 0;
    for (const tal::net::ListItem& item : items.Items())
        if (item.itemId == itemId) held += item.count;
    return held;
}

// A drop takes the count out of the bag, lists the bag again and lays the
// items on the dropper's cell for the map; what cannot be dropped is not.
// A pickup needs the player beside the item: it comes into his bag once and
// leaves the ground for everyone.
TEST_F(PracticeRequestsSession, DroppedItemsLieOnTheGroundUntilPickedUp) {
    const int startX = tal::tools::kSampleStartCellX, startY = tal::tools::kSampleStartCellY;
    constexpr uint32_t kTonic = 11701;
    auto* dropper = f.server.OnMapClient(first.accountId);
    auto* picker = f.server.OnMapClient(second.accountId);
    ASSERT_TRUE(dropper && picker);
    const int tonicsBefore = HeldOf(dropper->items, kTonic), pickerBefore = HeldOf(picker->items, kTonic);
    // Five are dropped below, so six leave at least one behind and the stack does not vanish from
    // the bag.
    ASSERT_GE(tonicsBefore, 6);
    const uint16_t tonicIndex = static_cast<uint16_t>(dropper->items.IndexOf(kTonic));
    struct Refused {
        const char* what;
        uint16_t index, count;
    };
    const Refused refused[] = {
        {"more than the stack", tonicIndex, static_cast<uint16_t>(tonicsBefore + 1)},
        {"none", tonicIndex, 0},
        {"an index not held", 999, 1},
        {"the worn cap", 4, 1},
    };
    for (const Refused& r : refused) {
        first.Send(Request(0x0363).U16(r.index).U16(r.count).Bytes());
        // The dropper's fence comes first: once his keep-alive is answered the drop has been
        // handled, so a ground item shown to the map would be among the second player's packets
        // when he is fenced next.
        EXPECT_TRUE(Of(Fence(kFirst), tal::practice::kGroundItem).empty()) << r.what;
        EXPECT_TRUE(Of(Fence(kSecond), tal::practice::kGroundItem).empty()) << r.what;
    }
    EXPECT_EQ(HeldOf(dropper->items, kTonic), tonicsBefore);

    first.Send(Request(0x0363).U16(tonicIndex).U16(5).Bytes());
    // Fencing uses the packets up, so this one batch is kept and serves both checks that follow.
    const Packets dropperGot = Fence(kFirst);
    EXPECT_FALSE(Of(dropperGot, tal::net::kItemListStart).empty()) << "the bag listed again";
    ASSERT_EQ(Of(dropperGot, tal::practice::kGroundItem).size(), 1u) << "the dropper sees it too";
    const Packets seen = Of(Fence(kSecond), tal::practice::kGroundItem);
    ASSERT_EQ(seen.size(), 1u);
    const std::vector<uint8_t>& lying = seen.front();
    // The checks read the ground item's packet at these offsets: object id at 2, item id at 6,
    // cell at 13 and 15, count at 19. The object id is what the pickup requests below must name.
    const uint32_t objectId = Field32(lying, 2);
    EXPECT_EQ(Field32(lying, 6), kTonic);
    EXPECT_EQ(Field16({lying}, tal::practice::kGroundItem, 13), startX);
    EXPECT_EQ(Field16({lying}, tal::practice::kGroundItem, 15), startY);
    EXPECT_EQ(Field16({lying}, tal::practice::kGroundItem, 19), 5);
    EXPECT_EQ(HeldOf(dropper->items, kTonic), tonicsBefore - 5);

    // Too far off: nothing. Beside it: his, once.
    second.Send(tal::net::BuildMoveRequest(startX + 6, startY));
    Fence(kSecond);
    second.Send(Request(0x0362).U32(objectId).Bytes());
    EXPECT_TRUE(Of(Fence(kSecond), tal::practice::kItemObtained).empty()) << "picked up from afar";
    second.Send(tal::net::BuildMoveRequest(startX + 1, startY));
    Fence(kSecond);
    second.Send(Request(0x0362).U32(objectId).Bytes());
    // This batch is used twice: for the item obtained, and in the loop below for the notice that
    // the object is gone. A second fence of this player would no longer find that notice.
    const Packets pickerGot = Fence(kSecond);
    const Packets obtained = Of(pickerGot, tal::practice::kItemObtained);
    ASSERT_EQ(obtained.size(), 1u);
    EXPECT_EQ(Field16(obtained, tal::practice::kItemObtained, 2), picker->items.IndexOf(kTonic));
    EXPECT_EQ(Field16(obtained, tal::practice::kItemObtained, 4), 5);
    EXPECT_EQ(Field32(obtained.front(), 6), kTonic);
    EXPECT_EQ(HeldOf(picker->items, kTonic), pickerBefore + 5);
    for (Who who : {kFirst, kSecond}) {
        // The dropper was last fenced right after his drop, so his batch spans the failed pickup
        // too; a single removal in it shows that the attempt from afar did not take the item away.
        const Packets gone = Of(who == kFirst ? Fence(kFirst) : pickerGot, tal::practice::kObjectsRemoved);
        ASSERT_EQ(gone.size(), 1u) << "who: " << who;
        EXPECT_EQ(Field32(gone.front(), 4), objectId);
    }
    second.Send(Request(0x0362).U32(objectId).Bytes());
    EXPECT_TRUE(Of(Fence(kSecond), tal::practice::kItemObtained).empty()) << "picked up twice";
    EXPECT_EQ(HeldOf(picker->items, kTonic), pickerBefore + 5);
}

// Every framed request of the map that no family answers is logged once and
// ignored: the player stays on the map. Requests of the login stages, and
// packets the framing cannot take, still end the connection.
TEST_F(PracticeRequestsSession, AMapRequestNobodyAnswersIsLoggedOnceAndIgnored) {
    std::vector<uint16_t> unanswered;
    std::map<uint16_t, std::vector<uint8_t>> framed;  // each at its least length, zeros after the id
    for (const auto& [id, entry] : PacketLengthTable().Entries()) {
        const uint16_t id16 = static_cast<uint16_t>(id);
        // Answered requests have no such log line to look for, and those of the other stages end
        // the connection, which would cut the run short; they are tried separately at the end.
        if (tal::practice::MapRequestTable().Find(id16) || tal::practice::IsOtherStageRequest(id16)) continue;
        unanswered.push_back(id16);
        // A negative length marks a variable request. Its id and length word take four bytes, so a
        // smaller minimum is raised: with a minimum of 2 the packet is four bytes long and its
        // length word reads 04 00.
        const int length = entry.length < 0 ? std::max(entry.minimum, 4) : entry.length;
        std::vector<uint8_t> bytes(static_cast<size_t>(length), 0);
        bytes[0] = static_cast<uint8_t>(id16), bytes[1] = static_cast<uint8_t>(id16 >> 8);
        if (entry.length < 0) bytes[2] = static_cast<uint8_t>(length), bytes[3] = static_cast<uint8_t>(length >> 8);
        framed[id16] = bytes;
    }
    // Guards the loops below, which would pass without testing anything if the list came out
    // empty.
    ASSERT_GT(unanswered.size(), 100u);
    for (int round = 0; round < 2; ++round) {
        ::testing::internal::CaptureStderr();
        // In bursts the server takes without calling it a flood.
        for (size_t k = 0; k < unanswered.size(); ++k) {
            first.Send(framed[unanswered[k]]);
            // A fence follows each 32 packets and the last one: with 70 ids, after k = 31, 63 and
            // 69. The final fence also makes sure that the whole round has been handled before its
            // log is read.
            if (k % 32 == 31 || k + 1 == unanswered.size()) Fence(kFirst);
        }
        // Reading the captured text ends the capture, so each round sees its own lines alone. That
        // is what lets the second round show that nothing is logged again.
        const std::string log = ::testing::internal::GetCapturedStderr();
        for (uint16_t id : unanswered) {
            const std::string line = "ignored a map request nobody answers (packet " + Hex(id) + ")";
            // One comparison covers both rounds: the line must be found in round 0 and must be
            // missing in round 1.
            EXPECT_EQ(log.find(line) != std::string::npos, round == 0) << line << " in round " << round;
        }
        EXPECT_EQ(log.find("client dropped"), std::string::npos) << log;
    }
    EXPECT_NE(f.server.OnMapClient(first.accountId), nullptr);

    struct Ending {
        const char* what;
        std::vector<uint8_t> packet;
    };
    // The last packet carries the id 0x00F3 and a length word of 2, less than the four bytes that
    // the id and the length word themselves take.
    const Ending endings[] = {
        {"a character choice", tal::net::BuildByteCommand(tal::net::kCharSelect, 0)},
        {"an account login", Request(tal::net::kAccountLogin).Bytes()},
        {"a variable request shorter than its header", {0xF3, 0x00, 0x02, 0x00}},
    };
    for (const Ending& e : endings) {
        // Each case needs a new player, since the packet of the case before has ended its
        // connection.
        tal::test::PracticeBot player(f.server);
        ASSERT_TRUE(player.EnterMap("wrenfield", "pebblelane2", "Corwin Ashby")) << e.what;
        player.Send(e.packet);
        EXPECT_TRUE(player.WaitClosed()) << e.what;
    }
}

}  // namespace practice_requests_test
