// The party's options from the server: stored, the open setting window told
// and the options printed; an actor's emotion shown over it.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"

#include <algorithm>

namespace party_setting_packets_test {

using tal::test::ActorNoticeTest;
using tal::test::NoticeActor;
using tal::test::PacketBytes;

// Window 53 (or 207) as the handler sees it: it keeps its messages.
class SettingRecorder : public UIWindow {
public:
    // Messages are kept and not handed to UIWindow, so the recorder has no behaviour beyond its
    // list.
    int SendMsg(UIWindow*, int msg, intptr_t, intptr_t, intptr_t, intptr_t) override {
        msgs.push_back(msg);
        return 0;
    }
    std::vector<int> msgs;
};

// Packets go in through the inherited Dispatch, and results are read from the stored settings, the
// recorder window, the chat lines or the actors.
class PartySettingPacketsTest : public ActorNoticeTest {
protected:
    void TearDown() override {
        // The factory registered in the options test captures a local variable by reference, so it
        // must not stay registered once that test has ended.
        for (int id : {53, 207}) UIWindowMgr::RegisterWindowClass(id, nullptr);
        GetGameState().m_partyLists.settings = {};
        // The override hides the base version, so its cleanup runs only through this call.
        ActorNoticeTest::TearDown();
    }
    // The packet is 2+4+1+1 = 8 bytes, and the three values end up in settings[0] to settings[2]
    // in this order.
    static std::vector<uint8_t> Options(uint32_t share, uint8_t pickup, uint8_t distribution) {
        return PacketBytes(0x07D8).U32(share).U8(pickup).U8(distribution);
    }
};

TEST_F(PartySettingPacketsTest, TheOptionsAreStoredShownAndPrinted) {
    SettingRecorder* recorder = nullptr;
    UIWindowMgr::RegisterWindowClass(207, [&recorder] {
        recorder = new SettingRecorder;
        return recorder;
    });
    // Making the window runs the factory, which is what fills in the recorder pointer used below.
    ASSERT_NE(UIWindowMgr::GetInstance().MakeWindow(207), nullptr);
    ASSERT_TRUE(Dispatch(Options(2, 1, 0)));
    EXPECT_EQ(GetGameState().m_partyLists.settings, (std::array<int32_t, 3>{2, 1, 0}));
    ASSERT_FALSE(recorder->msgs.empty());
    EXPECT_EQ(recorder->msgs.back(), 60) << "after the layout record it was made with";
    EXPECT_EQ(std::count(recorder->msgs.begin(), recorder->msgs.end(), 60), 1);
    std::vector<std::string> texts;
    for (const auto& line : Chat()) texts.push_back(line.text);
    // The whole chat is compared, so a missing, extra or reordered line fails.
    EXPECT_EQ(texts, (std::vector<std::string>{"M292 : M287", "M293 : M290", "M738 : M739"}));
}

// The older experience-share notice lands where the setting window reads it.
TEST_F(PartySettingPacketsTest, TheOlderShareNoticeReachesTheWindowsOptions) {
    // The other two options start at 1, so the check shows that the notice changes the first and
    // leaves them alone.
    GetGameState().m_partyLists.settings = {0, 1, 1};
    ASSERT_TRUE(Dispatch(PacketBytes(0x0101).U32(2)));
    EXPECT_EQ(GetGameState().m_partyLists.settings, (std::array<int32_t, 3>{2, 1, 1}));
}

TEST_F(PartySettingPacketsTest, AnEmotionShowsOverItsActor) {
    NoticeActor* other = AddActor(2000007);
    NoticeActor* player = AddPlayer();
    ASSERT_TRUE(Dispatch(PacketBytes(0x00C0).U32(2000007).U8(12)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x00C0).U32(kOwnId).U8(3)));
    ASSERT_TRUE(Dispatch(PacketBytes(0x00C0).U32(2999999).U8(3))) << "an actor out of sight";
    // The lists hold one value each, so neither actor received the other's emotion or the one for
    // the unknown id.
    EXPECT_EQ(other->Firsts(21), std::vector<int64_t>{12});
    EXPECT_EQ(player->Firsts(21), std::vector<int64_t>{3});
}

TEST_F(PartySettingPacketsTest, ShortAndGarbagePacketsAreSafe) {
    AddActor(2000007);
    tal::test::ExpectShortPacketsDropped(mode, 0x07D8, 8, 7);
    tal::test::ExpectShortPacketsDropped(mode, 0x00C0, 7, 11);
}

}  // namespace party_setting_packets_test
