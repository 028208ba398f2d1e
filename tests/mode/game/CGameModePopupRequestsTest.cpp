// The pop-up menu's choices that the game mode answers (after 101 named the
// target) and the trap text request, byte for byte.
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "support/ManualClock.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace popup_requests_test {

using tal::test::QueuedConnection;
using Bytes = std::vector<uint8_t>;

// Sends the menu's and the trap's messages to one game mode and compares each packet as a whole.
// Message 101 leaves the target's name in the mode, and message 24 with an entry number uses it
// later, so 101 has to come first. Request returns only what its own message added to the queue,
// which lets a test chain several. The trap test also writes to the skill tables of the shared
// game state and has to reset them when done.
class PopupRequestsTest : public ::testing::Test {
protected:
    Bytes Request(int message, intptr_t a, intptr_t b = 0) {
        const size_t before = queued.Sent().size();
        // The zeros are typed so that all the arguments match the SendMsg that takes pointer-sized
        // values.
        mode.SendMsg(message, a, b, intptr_t{0}, intptr_t{0});
        const Bytes sent = queued.Sent();
        return Bytes(sent.begin() + static_cast<long>(before), sent.end());
    }
    // "Brannoc Tull" becomes its 12 letters and 12 zeros. A name of 24 letters or more would be
    // left without a closing zero.
    static Bytes Name24(const std::string& name) {
        Bytes out(name.begin(), name.end());
        out.resize(24, 0);
        return out;
    }

    // Declared first so that the manual clock is already in place when the mode is built.
    tal::test::ManualMillisecondClock clock{50000};
    QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(PopupRequestsTest, TheSecondEntryAsksForTheTargetAsAFriend) {
    EXPECT_TRUE(Request(101, reinterpret_cast<intptr_t>("Brannoc Tull")).empty());
    Bytes friendRequest{0x02, 0x02};
    const Bytes name = Name24("Brannoc Tull");
    friendRequest.insert(friendRequest.end(), name.begin(), name.end());
    // Entries count from 0, so 1 is the second.
    EXPECT_EQ(Request(24, 1), friendRequest);
    EXPECT_TRUE(Request(24, 0).empty()) << "saving a whisper log sends nothing";
    EXPECT_TRUE(Request(24, 2).empty()) << "no third entry";
    EXPECT_TRUE(Request(24, -1).empty());
}

TEST_F(PopupRequestsTest, ALongTargetNameIsCutToItsField) {
    const std::string longName(40, 'q');
    Request(101, reinterpret_cast<intptr_t>(longName.c_str()));
    const Bytes sent = Request(24, 1);
    // Two bytes of id and the whole field of 24, filled with letters to its end: this name carries
    // no closing zero.
    ASSERT_EQ(sent.size(), 26u);
    EXPECT_EQ(Bytes(sent.begin() + 2, sent.end()), Bytes(24, 'q'));
}

TEST_F(PopupRequestsTest, TheTrapTextGoesOutAsThirtyOneBytes) {
    struct Case {
        int32_t record[4];
        const char* text;
        Bytes expected;
    };
    // The record holds skill, x, y and level, but the packet puts the level first. Each takes two
    // bytes, low byte first, so 300 goes out as 2C 01. With the id that is 10 bytes, which leaves
    // 21 for the text: 20 letters and a zero, as the cut in the second row shows.
    const auto packet = [](uint16_t level, uint16_t skill, uint16_t x, uint16_t y, const std::string& text) {
        Bytes out{0x67, 0x03, static_cast<uint8_t>(level), static_cast<uint8_t>(level >> 8),
                  static_cast<uint8_t>(skill), static_cast<uint8_t>(skill >> 8), static_cast<uint8_t>(x),
                  static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y), static_cast<uint8_t>(y >> 8)};
        out.insert(out.end(), text.begin(), text.end());
        out.resize(31, 0);
        return out;
    };
    GetGameState().InitSkillValueTables();
    // The second row has level 0 in its record and must send this 4 instead; levels 1 and 2 in the
    // other rows are sent as given.
    GetGameState().m_skillLists.playerSkills.SetSkillValue(125, 4);
    const Case cases[] = {
        {{125, 300, 41, 2}, "watch out", packet(2, 125, 300, 41, "watch out")},
        {{125, 7, 8, 0}, "the level from the skill", packet(4, 125, 7, 8, "the level from the s")},
        {{125, 7, 8, 1}, "", packet(1, 125, 7, 8, "")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Request(131, reinterpret_cast<intptr_t>(c.record), reinterpret_cast<intptr_t>(c.text)), c.expected)
            << c.text;
    EXPECT_TRUE(Request(131, 0, reinterpret_cast<intptr_t>("no record")).empty());
    // Removes the level set above, since the tables are shared with whatever runs next.
    GetGameState().InitSkillValueTables();
}

}  // namespace popup_requests_test
