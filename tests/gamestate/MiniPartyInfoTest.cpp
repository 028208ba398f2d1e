/*
 * Keeps slot records by account id and checks that they survive a trip through
 * savedata/MiniPartyInfo.lua. Saving writes one line for each record, led by the character's name,
 * and loading adds the records whose name equals the current one. The name must therefore be set
 * before both steps. Tests that read records back empty the list first, so what they find can only
 * come from the file.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"

#include <gmock/gmock.h>

#include <optional>

#include <cstring>
#include <filesystem>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

MATCHER_P3(Slot, flag, accountId, slot, "") {
    return arg.flag == flag && arg.accountId == accountId && arg.slot == slot;
}

class MiniPartyInfoTest : public tal::test::GameStateObjectTest {
protected:
    // The array is zeroed first and at most 63 bytes are copied, so nothing of a longer name set
    // before is left behind.
    void SetName(const std::string& name) {
        state->m_charName = {};
        std::memcpy(state->m_charName.data(), name.data(), std::min(name.size(), size_t(63)));
    }
    std::string File() const { return dir_.Read("savedata/MiniPartyInfo.lua"); }
};

TEST_F(MiniPartyInfoTest, SlotRecordsByAccount) {
    state->AddKeyValue(5, 1);
    state->AddKeyValue(6, 2);
    state->AddKeyValue(5, 3);
    state->SetKeyValue(5, 4);
    EXPECT_THAT(state->GetKeyValue(5), Slot(1, 5, 4));
    // An unknown account gives a record of zeros, and its flag of 0 tells it from a stored one,
    // which has 1.
    EXPECT_THAT(state->GetKeyValue(9), Slot(0, 0, 0));
    state->RemoveKeyValue(5);
    // Account 5 was added twice, yet after one removal no record of it is left.
    EXPECT_THAT(state->m_miniPartySlots, ElementsAre(Slot(1, 6, 2)));
    state->ClearKeyValues();
    EXPECT_THAT(state->m_miniPartySlots, IsEmpty());
}

TEST_F(MiniPartyInfoTest, SavedSlotsComeBackForTheSameCharacterOnly) {
    // Writing this file creates the folder, which saving does not do by itself.
    dir_.Write("savedata/keep", "");
    SetName("Alice");
    state->AddKeyValue(5, 1);
    state->AddKeyValue(-6, 2);
    state->SaveMiniPartyInfo();
    // The fields are name, flag, account and slot. Account ids may be negative and keep their
    // sign.
    EXPECT_EQ(File(), "{Alice,1,5,1}\n{Alice,1,-6,2}\n");

    state->ClearKeyValues();
    state->LoadMiniPartyInfo();
    EXPECT_THAT(state->m_miniPartySlots, ElementsAre(Slot(1, 5, 1), Slot(1, -6, 2)));

    // A name that merely contains the file's name, or is part of it, is another character.
    for (const char* other : {"Bob", "Alic", "Alice2", ""}) {
        state->ClearKeyValues();
        SetName(other);
        state->LoadMiniPartyInfo();
        EXPECT_THAT(state->m_miniPartySlots, IsEmpty()) << other;
    }
}

TEST_F(MiniPartyInfoTest, NamesWithRecordCharactersRoundTrip) {
    dir_.Write("savedata/keep", "");
    // Written bare, the comma, the brace or the line feed would end the name or the record too
    // early. The last two bytes lie outside ASCII and must come back unchanged.
    const std::string name = "A\"l,i}c{e\\\n\r\x01\xB9\xAB";
    SetName(name);
    state->AddKeyValue(7, 3);
    state->SaveMiniPartyInfo();
    EXPECT_EQ(File().front(), '{');
    EXPECT_EQ(File()[1], '"');  // such a name is quoted
    state->ClearKeyValues();
    state->LoadMiniPartyInfo();
    EXPECT_THAT(state->m_miniPartySlots, ElementsAre(Slot(1, 7, 3)));
}

TEST_F(MiniPartyInfoTest, MissingFileOrFolderChangesNothing) {
    SetName("Alice");
    state->AddKeyValue(5, 1);
    state->SaveMiniPartyInfo();  // no savedata folder: nothing is written
    EXPECT_FALSE(std::filesystem::exists("savedata"));
    state->LoadMiniPartyInfo();
    EXPECT_THAT(state->m_miniPartySlots, ElementsAre(Slot(1, 5, 1)));
}

TEST_F(MiniPartyInfoTest, DamagedFilesAddOnlyWholeRecords) {
    SetName("Al");
    const std::string longName(200, 'A');
    struct Case {
        const char* name;
        std::string text;
        size_t records;
    };
    // A record counts when its name, three numbers and closing brace are complete. 99999999999
    // does not fit 32 bits, and \999 does not fit a byte, whose limit is 255. The garbage text is
    // given its length of 13 because it holds a zero byte, which would otherwise end the string.
    const Case cases[] = {
        {"empty", "", 0},
        {"bare names as older clients wrote them", "{Al,1,5,1}\n", 1},
        {"cut after the name", "{\"Al\"", 0},
        {"cut inside the name", "{\"A", 0},
        {"cut after a comma", "{\"Al\",1,", 0},
        {"missing brace", "{\"Al\",1,5,1\n{\"Al\",1,6,2}", 1},
        {"number too large", "{\"Al\",1,99999999999,1}", 0},
        {"number too long", "{\"Al\",1,12345678901234567890,1}", 0},
        {"no digits", "{\"Al\",1,-,1}", 0},
        {"escape at the end", "{\"Al\\", 0},
        {"escaped byte too large", "{\"\\999\",1,5,1}", 0},
        {"long name", "{\"" + longName + "\",1,5,1}", 0},
        {"long bare name", "{" + longName + ",1,5,1}", 0},
        {"garbage", std::string("\xFF{{{,,,}}}\0\x01{", 13), 0},
    };
    for (const Case& c : cases) {
        dir_.Write("savedata/MiniPartyInfo.lua", c.text);
        state->ClearKeyValues();
        state->LoadMiniPartyInfo();
        EXPECT_EQ(state->m_miniPartySlots.size(), c.records) << c.name;
    }
}

}  // namespace
