/*
 * Checks the chat ban log, both as a file format and as CGameState keeps it. The format tests
 * serialize records, damage the bytes and look at which records the parser still recovers. The
 * fixture tests load, append, lift and count bans through the state, with a fake social host
 * supplying actors 55 and 56. Bans live in memory and in ProhibitionLog.gd, and the two can
 * differ, since lifting a ban leaves the file alone.
 */
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"
#include "platform/Fs.h"
#include "support/FakeSocialHost.h"

#include <gmock/gmock.h>

#include <optional>

#include <cstring>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

ChatBanRecord Record(uint32_t targetId, uint32_t secondId, uint32_t banTime, const std::string& target,
                     const std::string& giver) {
    ChatBanRecord r;
    r.targetId = targetId;
    r.targetSecondId = secondId;
    r.banTime = banTime;
    // Date and time are packed with their largest unit from bit 16 up, then one byte for each
    // smaller unit. The append test shifts by 16 to read the year back.
    r.dateWord = 2026 << 16 | 12 << 8 | 12;
    r.timeWord = 21 << 16 | 5 << 8 | 9;
    tal::SetChatBanName(r.targetName, target);
    tal::SetChatBanName(r.giverName, giver);
    return r;
}

// Names are compared as whole fields, so bytes after the terminator count too.
bool Same(const ChatBanRecord& a, const ChatBanRecord& b) {
    return a.targetId == b.targetId && a.targetSecondId == b.targetSecondId && a.banTime == b.banTime &&
           a.dateWord == b.dateWord && a.timeWord == b.timeWord && a.targetName == b.targetName &&
           a.giverName == b.giverName;
}

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Returns the recovered target ids, cut to one byte each, so the records used with it need ids
// below 256. The parser's result goes to `whole`; false does not mean an empty log, as records
// read around the damage are still returned.
std::vector<uint8_t> Parse(const std::string& file, bool& whole) {
    ChatBanLog log;
    whole = tal::ParseProhibitionLog(reinterpret_cast<const uint8_t*>(file.data()), file.size(), log);
    std::vector<uint8_t> ids;
    for (const ChatBanRecord& r : log) ids.push_back(static_cast<uint8_t>(r.targetId));
    return ids;
}

class ProhibitionLogTest : public tal::test::GameStateObjectTest {
protected:
    void SetUp() override {
        GameStateObjectTest::SetUp();
        // Copies two letters without a terminator, so the rest of the name field must already be
        // zero. This name becomes the giver of every ban the state appends.
        std::memcpy(state->m_charName.data(), "Me", 2);
        social.actors[55] = {900, "Target"};
        social.actors[56] = {901, "Other"};
    }

    tal::test::FakeSocialHost social{events};
};

TEST(ProhibitionLogFormat, RecordsRoundTripByteForByte) {
    const ChatBanLog log = {Record(1, 2, 3, "A", "Me"), Record(4, 5, 0xFFFFFFFF, "\xB9\xAB\xB8\xED", "Me")};
    const std::vector<uint8_t> bytes = tal::SerializeProhibitionLog(log);
    // After the 4-byte count, each record holds two names, each behind a 4-byte length that
    // includes its zero, and then five 32-bit numbers. That makes 33 and 36 bytes here, 73 with
    // the count.
    ASSERT_EQ(bytes.size(), 4u + (4 + 2 + 4 + 3 + 20) + (4 + 5 + 4 + 3 + 20));
    EXPECT_EQ(AsText(bytes).substr(0, 10), std::string("\x02\0\0\0\x02\0\0\0A\0", 10));
    ChatBanLog back;
    ASSERT_TRUE(tal::ParseProhibitionLog(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(Same(back[0], log[0]));
    EXPECT_TRUE(Same(back[1], log[1]));
    EXPECT_EQ(tal::SerializeProhibitionLog(back), bytes);
}

TEST(ProhibitionLogFormat, DamagedFilesKeepEveryWholeRecord) {
    const std::string good = AsText(tal::SerializeProhibitionLog({Record(1, 0, 0, "A", "B"), Record(2, 0, 0, "C", "D")}));
    const std::string three =
        AsText(tal::SerializeProhibitionLog({Record(1, 0, 0, "A", "B"), Record(2, 0, 0, "C", "D"), Record(3, 0, 0, "E", "F")}));
    // Offset of the second record: the count, then "A" and "B" with their lengths and zeros, then
    // 20 bytes of numbers, 36 in all.
    const size_t first = 4 + 4 + 2 + 4 + 2 + 20;
    auto withCount = [&](uint32_t count) {
        // The count is stored low byte first, and only those four bytes change.
        std::string s = good;
        for (int i = 0; i < 4; ++i) s[size_t(i)] = char(count >> (8 * i));
        return s;
    };
    // The second record of `three` with a byte changed at its offset.
    auto damageSecond = [&](size_t offset, char value) {
        std::string s = three;
        s[first + offset] = value;
        return s;
    };
    auto name = [](uint32_t length, const std::string& bytes) {
        // One announced record that stops after its first name, so nothing but the handling of the
        // length and the name is tested.
        tal::ByteWriter w;
        w.U32(1);
        w.U32(length);
        w.Raw(bytes);
        return AsText(w.Bytes());
    };
    struct Case {
        const char* what;
        std::string file;
        bool whole;
        std::vector<uint8_t> ids;
    };
    // A name length must be 1 to 32 with the zero included, and the zero must be the name's only
    // one and its last byte. After a bad record the parser goes on to the next position that reads
    // as a whole one, which is why damage in the second of three still yields 1 and 3. The count
    // does not limit what is recovered, but a count that disagrees with the data makes the file
    // not whole.
    const Case cases[] = {
        {"empty", "", false, {}},
        {"count cut", good.substr(0, 3), false, {}},
        {"whole", good, true, {1, 2}},
        {"no records", std::string(4, '\0'), true, {}},
        {"count beyond the data", withCount(3), false, {1, 2}},
        {"absurd count", withCount(0xFFFFFFFF), false, {1, 2}},
        {"count short of the data", withCount(1), false, {1, 2}},
        {"second record cut", good.substr(0, first + 7), false, {1}},
        {"last number cut", good.substr(0, good.size() - 1), false, {1}},
        {"name length 0", name(0, ""), false, {}},
        {"name length 33", name(33, std::string(32, 'x') + '\0'), false, {}},
        {"name length huge", name(0xFFFFFFF0, "x"), false, {}},
        {"name without its zero", name(3, "abc") + std::string(40, '\0'), false, {}},
        {"name beyond the data", name(20, "ab"), false, {}},
        {"first name length 0, the next whole", std::string(withCount(2)).replace(4, 1, 1, '\0'), false, {2}},
        {"a damaged record between whole ones", damageSecond(0, 40), false, {1, 3}},
        {"a name with a zero inside", damageSecond(4, '\0'), false, {1, 3}},
        {"garbage between records", three.substr(0, first) + "\x03\0\0\0xyz" + three.substr(first), false, {1, 2, 3}},
        {"garbage at the end", good + "\x02\0\0\0A\0\x01", false, {1, 2}},
    };
    for (const Case& c : cases) {
        bool whole = false;
        EXPECT_EQ(Parse(c.file, whole), c.ids) << c.what;
        EXPECT_EQ(whole, c.whole) << c.what;
    }
    // Every cut of a good file is refused without reading past it.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        bool whole = true;
        Parse(good.substr(0, cut), whole);
        EXPECT_FALSE(whole) << cut;
    }
}

TEST(ProhibitionLogFormat, NamesFitTheirFieldsWholeCharactersOnly) {
    std::array<char, 32> field{};
    // 31 characters fit, as the last byte of the field is kept for the zero.
    tal::SetChatBanName(field, std::string(40, 'x'));
    EXPECT_EQ(tal::ChatBanName(field), std::string(31, 'x'));
    // The field still holds 31 letters from the call above, so getting 30 back also shows that the
    // old tail was ended.
    tal::SetChatBanName(field, std::string(30, 'x') + "\xB9\xAB");  // a pair would end at byte 32
    EXPECT_EQ(tal::ChatBanName(field), std::string(30, 'x'));
}

TEST_F(ProhibitionLogTest, ABanGrowsTheFileAndKeepsTheOldRecords) {
    const std::string old = AsText(tal::SerializeProhibitionLog(
        {Record(1, 10, 5, "a", "Me"), Record(2, 20, 6, "b", "Me"), Record(3, 30, 7, "c", "Me")}));
    dir_.Write("ProhibitionLog.gd", old);
    EXPECT_TRUE(state->LoadProhibitionLog());
    ASSERT_EQ(state->m_chatBanLog.size(), 3u);

    state->AppendProhibitionLog(55, 60);
    const std::string now = dir_.Read("ProhibitionLog.gd");
    EXPECT_EQ(now.substr(0, 4), std::string("\x04\0\0\0", 4));
    // Only the count in front may change; the bytes of the older records must stay exactly as they
    // were.
    EXPECT_EQ(now.substr(4, old.size() - 4), old.substr(4));
    ChatBanLog back;
    ASSERT_TRUE(tal::ParseProhibitionLog(reinterpret_cast<const uint8_t*>(now.data()), now.size(), back));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[3].targetId, 55u);
    EXPECT_EQ(back[3].targetSecondId, 900u);
    EXPECT_EQ(back[3].banTime, 60u);
    EXPECT_EQ(tal::ChatBanName(back[3].targetName), "Target");
    EXPECT_EQ(tal::ChatBanName(back[3].giverName), "Me");
    // The append takes its date from the running clock, so only a lower bound on the year can be
    // tested.
    EXPECT_GE(back[3].dateWord >> 16, 2024u);
    ASSERT_EQ(state->m_chatBanLog.size(), 4u);
    EXPECT_TRUE(Same(state->m_chatBanLog[3], back[3]));
}

TEST_F(ProhibitionLogTest, TheFirstBanMakesTheFileAndAnAbsentTargetNothing) {
    EXPECT_FALSE(state->LoadProhibitionLog());
    // An actor the host does not know has no second id or name to record, so neither the file nor
    // the list may change.
    state->AppendProhibitionLog(77, 5);  // not in the world
    EXPECT_FALSE(tal::platform::PathExists("ProhibitionLog.gd"));
    EXPECT_THAT(state->m_chatBanLog, IsEmpty());
    state->AppendProhibitionLog(55, 5);
    EXPECT_EQ(dir_.Read("ProhibitionLog.gd").substr(0, 4), std::string("\x01\0\0\0", 4));
}

TEST_F(ProhibitionLogTest, ABanAfterADamagedRecordKeepsEveryWholeRecord) {
    const std::string first = AsText(tal::SerializeProhibitionLog({Record(1, 10, 5, "a", "Me")}));
    // The count is stripped so these records can follow others; the joined file then announces one
    // record but holds three.
    const std::string later =
        AsText(tal::SerializeProhibitionLog({Record(2, 20, 6, "b", "Me"), Record(3, 30, 7, "c", "Me")})).substr(4);
    // The inserted length of 5 covers "junk" and the first byte of the next record, which is 2 and
    // not a zero, so it is not taken for a name.
    dir_.Write("ProhibitionLog.gd", first + "\x05\0\0\0junk" + later);
    EXPECT_FALSE(state->LoadProhibitionLog());
    EXPECT_EQ(state->m_chatBanLog.size(), 3u);
    // Appending rewrites the file from the recovered list, so the junk disappears and the count is
    // right again.
    state->AppendProhibitionLog(55, 5);
    ChatBanLog back;
    const std::string now = dir_.Read("ProhibitionLog.gd");
    ASSERT_TRUE(tal::ParseProhibitionLog(reinterpret_cast<const uint8_t*>(now.data()), now.size(), back));
    std::vector<uint32_t> ids;
    for (const ChatBanRecord& r : back) ids.push_back(r.targetId);
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 55}));
}

TEST_F(ProhibitionLogTest, LiftingRemovesTheLatestBanWhenTheTimeCoversIt) {
    const std::string caption = "\xB8\xDE\xBD\xC3\xC1\xF6: ";
    state->AppendProhibitionLog(55, 10);
    state->AppendProhibitionLog(55, 20);
    // The search starts from the newest ban, and 20 covers its 20, so the ban of 10 remains. The
    // later call with 5 does not cover 10 and removes nothing.
    state->RemoveProhibitionEntry(55, 20);
    ASSERT_EQ(state->m_chatBanLog.size(), 1u);
    EXPECT_EQ(state->m_chatBanLog[0].banTime, 10u);
    state->RemoveProhibitionEntry(55, 5);
    EXPECT_EQ(state->m_chatBanLog.size(), 1u);
    state->RemoveProhibitionEntry(99, 100);
    // Each of the three calls shows one box: removed, time too short, no such ban. The last two
    // are compared by their beginning only, since more text follows it.
    ASSERT_EQ(otherBoxes.size(), 3u);
    EXPECT_EQ(otherBoxes[0], caption + "\xC3\xA4\xC6\xC3 \xB7\xCE\xB1\xD7 \xBB\xE8\xC1\xA6 \xBC\xBA\xB0\xF8");
    EXPECT_EQ(otherBoxes[1].rfind(caption + "\xC3\xA4\xC6\xC3 \xB7\xCE\xB1\xD7 \xBB\xE8\xC1\xA6 \xBE\xC8\xC7\xD4 :", 0), 0u)
        << otherBoxes[1];
    EXPECT_EQ(otherBoxes[2].rfind(caption + "\xC3\xA4\xC6\xC3 \xB7\xCE\xB1\xD7 \xBB\xE8\xC1\xA6 \xBD\xC7\xC6\xD0 :", 0), 0u)
        << otherBoxes[2];
    // The file keeps every ban given.
    bool whole = false;
    EXPECT_EQ(Parse(dir_.Read("ProhibitionLog.gd"), whole).size(), 2u);
}

TEST_F(ProhibitionLogTest, CountsTheOwnBansOfTheAskedCharacter) {
    // An actor not in the world gives -1, which stays distinct from a count of zero.
    EXPECT_EQ(state->CountProhibitionsOfActor(77), -1);
    state->AppendProhibitionLog(55, 1);
    state->AppendProhibitionLog(55, 2);
    state->AppendProhibitionLog(56, 3);
    // Same target but another giver, so it must not raise the count of 2 below.
    state->m_chatBanLog.push_back(Record(55, 900, 4, "Target", "Someone"));
    EXPECT_EQ(state->CountProhibitionsOfActor(55), 2);
    EXPECT_EQ(state->m_chatBanAskedSecondId, 900u);
    EXPECT_EQ(state->CountProhibitionsOfActor(56), 1);
    EXPECT_EQ(state->m_chatBanAskedSecondId, 901u);
}

}  // namespace
