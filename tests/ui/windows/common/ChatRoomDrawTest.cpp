// The chat room window with members and talk, and the room-opening form,
// drawn on the real device from the sample pictures.
#include "BoxesTestSupport.h"
#include "SampleChatRoomAssets.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChatRoomMakeWnd.h"
#include "ui/windows/common/UIChatRoomWnd.h"

namespace chat_room_draw_test {

// Draws the room window and the opening form together and compares the picture with a stored
// golden. The fixture adds the chat room pictures and a small message table to the folder that the
// base fixture fills, and sets the player's name. Its one test fills the room purely through
// SendMsg inside InGame, places both windows apart and keeps the last frame for the comparison.
class ChatRoomDrawTest : public boxes_test::BoxesTest {
protected:
    ChatRoomDrawTest() : BoxesTest(640, 480) {}
    void SetUp() override {
        BoxesTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterPopupWindows();
        RegisterChatRoomWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleChatRoomAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        // Written before LoadMsgStringTable, which would otherwise have no such wording to load.
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{90, "Public : "},
                                               {125, "Open a Room"},
                                               {131, "people"},
                                               {130, "Chat Room"},
                                               {201, "All"},
                                               {200, "Closed"}}));
        LoadMsgStringTable(0);
        GetGameState().SetCharName("Mirelda");
    }
    void TearDown() override {
        GetGameState().SetCharName("");
        LoadMsgStringTable(0);
        BoxesTest::TearDown();
    }
};

TEST_F(ChatRoomDrawTest, TheRoomAndTheOpeningFormMatchTheirGolden) {
    InGame([&] {
        auto* room = dynamic_cast<UIChatRoomWnd*>(Mgr().MakeWindow(UIChatRoomWnd::kWindowId));
        ASSERT_NE(room, nullptr);
        // Each side lies on a grip step, 280 + 2 * 32 by 120 + 2 * 32, so snapping leaves the size
        // as given.
        room->SendMsg(nullptr, UIChatRoomWnd::kMsgResize, 7, 344, 184);
        room->Move(20, 20);
        ChatRoomInfo info;
        info.title = "Frost talk";
        // The title line takes its count from here, not from the member list, so it has to agree
        // with the three names added below.
        info.memberCount = 3;
        info.memberLimit = 5;
        room->SendMsg(nullptr, UIChatRoomWnd::kMsgRoom, reinterpret_cast<intptr_t>(&info));
        for (const auto& [name, role] : {std::pair("Mirelda", 0), std::pair("Corvin", 1), std::pair("Ilse", 1)})
            room->SendMsg(nullptr, UIChatRoomWnd::kMsgAddMember, reinterpret_cast<intptr_t>(name), role);
        const std::pair<const char*, uint32_t> lines[] = {{"Corvin : the ferry leaves at dusk", 0},
                                                          {"Mirelda : then we meet at the pier", 0},
                                                          {"(Ilse) came in.", 0x808000}};
        for (const auto& [text, colour] : lines)
            room->SendMsg(nullptr, UIChatRoomWnd::kMsgLine, reinterpret_cast<intptr_t>(text), colour);
        // Rows stand in the order they were added, so row 1 is Corvin.
        room->memberList->selectedRow = 1;
        auto* form = Mgr().MakeWindow(UIChatRoomMakeWnd::kWindowId);
        ASSERT_NE(form, nullptr);
        form->Move(20, 240);
        Frames(2);
        Frame(true);
    });
    // An ASSERT inside the body leaves only the body, so this comparison runs even after one has
    // failed.
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "chat_room", 8, 600));
}

}  // namespace chat_room_draw_test
