// The entry-queue windows: the queue list and its details, the checks and
// the confirmation before an application, the stand-by window, the offer's
// answers and its countdown under a clock driven by hand, and the help.
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "script/MsgStr.h"
#include "support/FakeGameTopicHost.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueHelpWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueListBox.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueRequestWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueStandByWnd.h"
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueWnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace entry_queue_window_test {

// Checks the entry-queue windows by their fields and by the packets they hand to a fake host,
// without drawing anything. The windows share the queue manager: choosing a row sets its current
// queue, and the application, the stand-by window and the offer work from that. A test sends the
// window the message a control would send, then reads the packets, chat lines and box texts
// gathered by the fixture. Time comes from a clock moved by hand, so the offer's countdown can be
// followed to the millisecond.
constexpr int kList = UIEntryQueueWnd::kWindowId;
constexpr int kStandBy = UIEntryQueueStandByWnd::kWindowId;
constexpr int kRequest = UIEntryQueueRequestWnd::kWindowId;
constexpr int kHelp = UIEntryQueueHelpWnd::kWindowId;

// Puts a queue straight into the manager's map under its own id. The four reward and goal texts
// are the same for each queue, so tests tell queues apart by name, sides and levels.
void AddQueue(int32_t id, const char* name, const char* display, int a, int b, uint8_t rule, int c, int d) {
    auto record = std::make_unique<EntryQueueInfo>();
    record->id = id;
    SetEntryQueueText(record->name, name);
    SetEntryQueueText(record->displayName, display);
    record->teamSize = a;
    record->opponentSize = b;
    record->levelRule = rule;
    record->baseLevel = c;
    record->baseLevelMax = d;
    SetEntryQueueText(record->objective, "Hold the beacons");
    SetEntryQueueText(record->winReward, "Three marks");
    SetEntryQueueText(record->drawReward, "One mark");
    SetEntryQueueText(record->lossReward, "No mark");
    CEntryQueueMgr::GetMap().emplace(static_cast<uint32_t>(id), std::move(record));
}

// A 24-byte name field of a request, as hex.
std::string Name24(const std::string& name) {
    std::string hex;
    // Exactly 24 bytes whatever the length: a shorter name is filled up with 00 and a longer one
    // is cut. Each byte starts with a space, so the result can be joined directly to the packet's
    // first bytes.
    for (size_t i = 0; i < 24; ++i) {
        static const char digits[] = "0123456789ABCDEF";
        const uint8_t b = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
        hex += ' ';
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Holds three queues, two of which share a display name, and collects what the windows send, say
// and ask. Party, guild and status data belong to the whole process, so TearDown puts them back to
// empty.
class EntryQueueWindowTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // Just the texts that take values are given here. A number without an entry shows as M and
        // the number, so the expected M2146 or M2132 below names the message that was used.
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{2150, "%d-%d"}, {2151, "<=%d"}, {2152, ">=%d"}, {2153, "%d~%d"},
                                               {2154, "any"}, {2126, "offer %s"}, {2134, "left %d"},
                                               {2136, "q %s"}, {2137, "n %d"}, {2138, "p %d"}}));
        LoadMsgStringTable(1);
        RegisterProgressWindows();
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
        queues = CEntryQueueMgr::GetInstance();
        // The ids are added out of order, 9, 2 and 5, so that the list has to order them itself
        // and choose between the two Cinder Vale queues.
        AddQueue(9, "cinder_vale02", "Cinder Vale", 6, 6, 0, 0, 0);
        AddQueue(2, "mirewood_ring", "Mirewood Ring", 3, 3, 3, 20, 60);
        AddQueue(5, "cinder_vale01", "Cinder Vale", 5, 5, 2, 30, 0);
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        CEntryQueueMgr::DestroyInstance();
        GetGameState().m_partyLists.party.clear();
        GetGameState().m_effectWindowWords.partyWord = 0;
        GuildRoster& guild = GetGuildRoster();
        guild.guildId = guild.isMaster = guild.memberCount = 0;
        GetActiveStatuses().clear();
        UITest::TearDown();
    }

    // The requests sent since the last call, as hex.
    std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        // The prefix with its space is 11 characters long, and the rest is the packet in hex.
        // Other events are skipped, and the clear below drops them too, so each call starts
        // afresh.
        for (const std::string& e : events)
            if (e.rfind("SendPacket ", 0) == 0) sent.push_back(e.substr(11));
        events.clear();
        return sent;
    }
    std::vector<std::string> ChatLines() {
        std::vector<std::string> lines;
        // Taking the lines also removes them, so a second call returns just the newer ones. The
        // colour is written in decimal.
        for (const auto& line : mgr().TakePendingChatLines())
            lines.push_back(line.text + " #" + std::to_string(line.colour));
        return lines;
    }
    UIEntryQueueWnd* QueueWindow() { return dynamic_cast<UIEntryQueueWnd*>(mgr().MakeWindow(kList)); }
    // Runs body in a mode whose frames answer each box with `answer`, keeping its text.
    void AnswerBoxes(int answer, const std::function<void()>& body) {
        // A question box holds up the body until it has a result, so the answer has to come from
        // the mode's frames. The texts pile up in boxes over several calls; a test clears them
        // between two questions.
        RunInMode(body, [this, answer] {
            if (auto* box = dynamic_cast<UIMessageBox*>(mgr().GetModal())) {
                boxes.push_back(box->Text());
                mgr().SetModalResult(answer);
            }
        });
    }

    tal::test::TempDir dir{true};
    std::vector<std::string> events;
    // The host keeps a reference to events, which therefore has to be declared before it and
    // outlives it.
    tal::test::FakeGameTopicHost host{events};
    // Borrowed from the manager's single instance, which TearDown destroys.
    CEntryQueueMgr* queues = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(EntryQueueWindowTest, TheListShowsEachNameOnceAndTheChosenRowsDetails) {
    UIEntryQueueWnd* window = QueueWindow();
    ASSERT_NE(window, nullptr);
    // The layout record starts at its default place.
    EXPECT_EQ(window->x, 350);
    EXPECT_EQ(window->y, 150);
    EXPECT_EQ(window->width, 350);
    ASSERT_NE(window->list, nullptr);
    EXPECT_EQ(window->list->rows, (std::vector<std::string>{"Mirewood Ring", "Cinder Vale"}));
    EXPECT_EQ(window->list->GetRowValue(0), 2);
    EXPECT_EQ(window->list->GetRowValue(1), 5);  // the smaller id: the one added first
    EXPECT_EQ(window->list->GetRowValue(2), -1);
    EXPECT_EQ(window->GetSelectedRow(), 0);
    // Opening the window already chooses its first row, so a current queue exists before anybody
    // clicks.
    ASSERT_NE(queues->current, nullptr);
    EXPECT_EQ(queues->current->id, 2);
    // Reads the labels afresh on each call, so the same lambda serves before and after another row
    // is chosen.
    auto shown = [&] {
        std::vector<std::string> texts;
        for (UIStaticText* value : window->values) texts.push_back(value->fullText);
        return texts;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"Mirewood Ring", "Hold the beacons", "3-3", "20~60", "Three marks",
                                                 "One mark", "No mark"}));
    // Each value stands right of its label.
    for (size_t i = 0; i < window->values.size(); ++i) {
        EXPECT_EQ(window->values[i]->x, window->labels[i]->x + window->labels[i]->width + 5) << i;
        EXPECT_EQ(window->values[i]->y, 165 + 20 * static_cast<int>(i)) << i;
        EXPECT_LE(window->values[i]->x + window->values[i]->width, window->width) << i;
    }

    window->SendMsg(window->list, UIEntryQueueListBox::kMsgRowChosen, UIEntryQueueWnd::kListId, 1);
    EXPECT_EQ(queues->current->id, 5);
    EXPECT_EQ(shown()[3], ">=30");
    // A row that does not exist changes nothing.
    window->SendMsg(window->list, UIEntryQueueListBox::kMsgRowChosen, UIEntryQueueWnd::kListId, 7);
    EXPECT_EQ(queues->current->id, 5);

    window->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(mgr().GetWindow(kList), nullptr);
}

// A replay being recorded reads the row chosen and the wait shown; one
// being played names the row alone.
TEST_F(EntryQueueWindowTest, AReplayReadsAndRestoresTheChosenRowAndTheWait) {
    UIEntryQueueWnd* window = QueueWindow();
    ASSERT_NE(window, nullptr);
    const tal::EntryQueueListView& listView = *window;
    // A replay has no list to name as the sender, so the row follows the message directly; from
    // the list itself the list's id comes first and the row second.
    window->SendMsg(nullptr, UIEntryQueueListBox::kMsgRowChosen, 1);
    EXPECT_EQ(listView.GetSelectedRow(), 1);
    EXPECT_EQ(queues->current->id, 5);
    // A replay may name no row at all. The window then keeps row 1 and its queue.
    window->SendMsg(nullptr, UIEntryQueueListBox::kMsgRowChosen, -1);
    EXPECT_EQ(listView.GetSelectedRow(), 1);

    auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(mgr().MakeWindow(kStandBy));
    ASSERT_NE(standBy, nullptr);
    std::string name;
    int first = 0, second = 0;
    // Until the first SetInfo there is no wait to record, and the result says so.
    EXPECT_FALSE(standBy->GetInfo(name, first, second));
    standBy->SetInfo("cinder_vale01", 10, 4);
    ASSERT_TRUE(standBy->GetInfo(name, first, second));
    EXPECT_EQ(name, "cinder_vale01");
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 4);
}

TEST_F(EntryQueueWindowTest, TheDetailLinesFollowTheLevelRule) {
    const struct {
        uint8_t rule;
        const char* shown;
    } cases[] = {{1, "<=30"}, {2, ">=30"}, {3, "30~45"}, {0, "any"}, {7, "any"}};
    // baseLevel is the one number used by rules 1 and 2, as a maximum and as a minimum;
    // baseLevelMax counts for rule 3 alone. An unknown rule such as 7 reads like 0, any level.
    EntryQueueInfo record;
    record.baseLevel = 30;
    record.baseLevelMax = 45;
    for (const auto& c : cases) {
        record.levelRule = c.rule;
        EXPECT_EQ(UIEntryQueueWnd::DetailText(record, 3), c.shown) << int(c.rule);
    }
}

TEST_F(EntryQueueWindowTest, EachApplicationIsCheckedInOrder) {
    auto member = [](const char* name, int state) {
        PartyMemberInfo m;
        m.valid = 1;
        m.name = name;
        m.state = state;
        GetGameState().m_partyLists.party.push_back(m);
    };
    // State 0 counts as on line and 1 as off line. The party word at 1 makes the player the
    // leader, so a case about a mere member has to set it back.
    auto party = [&](int online, int offline) {
        for (int i = 0; i < online; ++i) member("on", 0);
        for (int i = 0; i < offline; ++i) member("off", 1);
        GetGameState().m_effectWindowWords.partyWord = 1;
    };
    auto guild = [](int members, int master) {
        GuildRoster& g = GetGuildRoster();
        g.guildId = 12;
        g.memberCount = members;
        g.isMaster = master;
    };
    const int mapKey = GetGameState().m_mapPropertyKey;
    // The current queue takes 3 to a side.
    const struct {
        const char* what;
        int control;
        std::function<void()> set;
        // The number of the message that refuses the application, or 0 when it may go ahead.
        int refusal;
    } cases[] = {
        {"alone", UIEntryQueueWnd::kApplyAloneId, [] {}, 0},
        {"alone, a map without battles", UIEntryQueueWnd::kApplyAloneId, [&] { host.mapProperties[{mapKey, 19}] = 1; }, 2155},
        {"alone, another map value", UIEntryQueueWnd::kApplyAloneId, [&] { host.mapProperties[{mapKey, 19}] = 2; }, 0},
        {"guild, the busy status", UIEntryQueueWnd::kApplyGuildId, [] { GetActiveStatuses().push_back({668}); }, 2156},
        {"party, in none", UIEntryQueueWnd::kApplyPartyId, [] {}, 2157},
        {"party, not its leader", UIEntryQueueWnd::kApplyPartyId,
         [&] {
             // party() has just set the word to 1, so the order matters: clearing it first would
             // turn this into the leader's case.
             party(2, 0);
             GetGameState().m_effectWindowWords.partyWord = 0;
         },
         2158},
        {"party of five, four on line", UIEntryQueueWnd::kApplyPartyId, [&] { party(4, 1); }, 2159},
        {"party of five, three on line", UIEntryQueueWnd::kApplyPartyId, [&] { party(3, 2); }, 0},
        {"guild, in none", UIEntryQueueWnd::kApplyGuildId, [] {}, 2160},
        {"guild, a member", UIEntryQueueWnd::kApplyGuildId, [&] { guild(2, 0); }, 2161},
        {"guild, too many", UIEntryQueueWnd::kApplyGuildId, [&] { guild(4, 1); }, 2162},
        {"guild, master of three", UIEntryQueueWnd::kApplyGuildId, [&] { guild(3, 1); }, 0},
    };
    // Opening the window makes Mirewood Ring the current queue, and its 3 to a side decide the
    // cases below. Five in the party with four on line is one too many; with three on line it
    // fits, since those off line do not count. A guild is measured by its whole member count, 4
    // against 3.
    ASSERT_NE(QueueWindow(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.mapProperties.clear();
        GetActiveStatuses().clear();
        GetGameState().m_partyLists.party.clear();
        GetGameState().m_effectWindowWords.partyWord = 0;
        guild(0, 0);
        // The guild lambda gives the id 12 whatever its arguments, so it has to be cleared after
        // that call; otherwise the case for a player in no guild would not be one.
        GetGuildRoster().guildId = 0;
        c.set();
        // The check is static: it reads the current queue and the shared game state, and needs no
        // box or packet.
        EXPECT_EQ(UIEntryQueueWnd::ApplyRefusal(c.control), c.refusal);
    }
}

TEST_F(EntryQueueWindowTest, AnApplicationGoesOutOnlyAfterAYes) {
    UIEntryQueueWnd* window = QueueWindow();
    ASSERT_NE(window, nullptr);
    window->SendMsg(window->list, UIEntryQueueListBox::kMsgRowChosen, UIEntryQueueWnd::kListId, 1);
    // The second row is Cinder Vale with id 5. The box asks with its display name, and a No leaves
    // the packet unsent.
    AnswerBoxes(UIMessageBox::kAnswerNo, [&] { window->SendMsg(nullptr, 6, UIEntryQueueWnd::kApplyAloneId); });
    EXPECT_EQ(boxes, std::vector<std::string>{"Cinder Vale M2146"});
    EXPECT_TRUE(Sent().empty());

    boxes.clear();
    AnswerBoxes(UIMessageBox::kAnswerYes, [&] { window->SendMsg(nullptr, 6, UIEntryQueueWnd::kApplyAloneId); });
    EXPECT_EQ(boxes, std::vector<std::string>{"Cinder Vale M2146"});
    // Id 0x08D7 with its low byte first, then 1 in two bytes for an application alone, then the
    // internal name. That name tells the two Cinder Vale queues apart, which the display name in
    // the box cannot.
    EXPECT_EQ(Sent(), std::vector<std::string>{"D7 08 01 00" + Name24("cinder_vale01")});

    // A refusal is told, never asked, and nothing goes out.
    boxes.clear();
    // The player is in no party, so message 2157 takes the place of the question. The mode would
    // answer Yes, so a question asked by mistake would show up as a packet.
    AnswerBoxes(UIMessageBox::kAnswerYes, [&] { window->SendMsg(nullptr, 6, UIEntryQueueWnd::kApplyPartyId); });
    EXPECT_EQ(boxes, std::vector<std::string>{"M2157"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(mgr().GetWindow(kList), nullptr);

    // Without a current queue nothing is asked.
    queues->current = nullptr;
    boxes.clear();
    AnswerBoxes(UIMessageBox::kAnswerYes, [&] { EXPECT_FALSE(window->ConfirmApply("M2146")); });
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EntryQueueWindowTest, TheHelpButtonOpensAndClosesTheHelp) {
    UIEntryQueueWnd* window = QueueWindow();
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, 6, UIEntryQueueWnd::kHelpId);
    auto* help = dynamic_cast<UIEntryQueueHelpWnd*>(mgr().GetWindow(kHelp));
    ASSERT_NE(help, nullptr);
    // The help opens against the list's right edge, which is 350 + 350 = 700 at the default place.
    EXPECT_EQ(help->x, window->x + window->width);
    EXPECT_EQ(help->y, window->y);
    EXPECT_EQ(help->width, 280);
    EXPECT_EQ(help->height, 280);
    ASSERT_NE(help->view, nullptr);
    EXPECT_EQ(help->view->rows.front(), "M2116");
    EXPECT_EQ(help->view->rows.back(), "M2124");
    // The same button closes the help when it is open, and a third press makes a new one, which
    // then goes by its own close button.
    window->SendMsg(nullptr, 6, UIEntryQueueWnd::kHelpId);
    EXPECT_EQ(mgr().GetWindow(kHelp), nullptr);
    window->SendMsg(nullptr, 6, UIEntryQueueWnd::kHelpId);
    ASSERT_NE(mgr().GetWindow(kHelp), nullptr);
    mgr().GetWindow(kHelp)->SendMsg(nullptr, 6, UIEntryQueueHelpWnd::kCloseOnlyId);
    EXPECT_EQ(mgr().GetWindow(kHelp), nullptr);
}

TEST_F(EntryQueueWindowTest, TheStandByWindowShowsTheWaitAndLeavesOnlyByItsCancelButton) {
    queues->current = queues->Find(2);
    auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(mgr().MakeWindow(kStandBy));
    ASSERT_NE(standBy, nullptr);
    // The point (185, 180) of a 640 x 480 area centred on the 800 x 600 screen.
    EXPECT_EQ(standBy->x, 265);
    // The area leaves (800 - 640) / 2 = 80 on the left and (600 - 480) / 2 = 60 above, so the
    // window stands at 80 + 185 = 265 and 60 + 180 = 240.
    EXPECT_EQ(standBy->y, 240);
    EXPECT_EQ(standBy->width, 280);
    EXPECT_EQ(standBy->height, 120);
    standBy->SetInfo("mirewood_ring", 6, 1);
    ASSERT_NE(standBy->view, nullptr);
    EXPECT_EQ(standBy->view->rows, (std::vector<std::string>{"q mirewood_ring", "n 6", "p 1"}));
    standBy->SetInfo("mirewood_ring", 6, 2);
    // A second SetInfo replaces the three lines and does not add to them.
    EXPECT_EQ(standBy->view->rows.size(), 3u);

    standBy->SendMsg(nullptr, 6, UIEntryQueueStandByWnd::kCancelWaitingId);
    EXPECT_EQ(Sent(), std::vector<std::string>{"DA 08" + Name24("mirewood_ring")});
    // Cancelling is a request, so the window stays after the packet has gone. The close control
    // below does the reverse: it removes the window and sends nothing.
    EXPECT_NE(mgr().GetWindow(kStandBy), nullptr);
    standBy->SendMsg(nullptr, 6, UIEntryQueueStandByWnd::kCloseOnlyId);
    EXPECT_EQ(mgr().GetWindow(kStandBy), nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(queues->waiting, 0);

    // Made without its controls, the window keeps the values it is given.
    UIEntryQueueStandByWnd bare;
    bare.SetInfo("mirewood_ring", 6, 3);
    // The text lines are kept apart from the control that shows them, so SetInfo must not rely on
    // the view being there.
    EXPECT_EQ(bare.view, nullptr);
    EXPECT_EQ(bare.lines[2], "p 3");
}

TEST_F(EntryQueueWindowTest, AcceptingAnswersOnceClosesBothWindowsAndSaysSo) {
    queues->current = queues->Find(5);
    // Set beforehand because the answer repeats names: its packet carries two fields of 24 bytes
    // behind the answer byte.
    queues->SetEchoName("cinder_vale01");
    queues->waiting = 1;
    mgr().MakeWindow(kStandBy);
    auto* offer = dynamic_cast<UIEntryQueueRequestWnd*>(mgr().MakeWindow(kRequest));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->x, 265);
    EXPECT_EQ(offer->width, 300);
    ASSERT_NE(offer->view, nullptr);
    EXPECT_EQ(offer->view->rows.front(), "offer Cinder Vale");
    // The frame's close button only goes into a replay.
    offer->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_NE(mgr().GetWindow(kRequest), nullptr);
    EXPECT_TRUE(Sent().empty());

    offer->SendMsg(nullptr, 6, UIEntryQueueRequestWnd::kAcceptId);
    // Id 0x08E0 with its low byte first, then 01 for accepting. Declining uses the same packet
    // with 02.
    EXPECT_EQ(Sent(), std::vector<std::string>{"E0 08 01" + Name24("cinder_vale01") + Name24("cinder_vale01")});
    EXPECT_EQ(mgr().GetWindow(kRequest), nullptr);
    EXPECT_EQ(mgr().GetWindow(kStandBy), nullptr);
    EXPECT_EQ(ChatLines(), std::vector<std::string>{"M2132 #" + std::to_string(0x64FFFF)});
    // Still in memory until the next input pass: a second press sends nothing.
    offer->SendMsg(nullptr, 6, UIEntryQueueRequestWnd::kDeclineId);
    EXPECT_TRUE(Sent().empty());
    // Accepting leaves the waiting mark as it was; declining, in the next test, sets it to 0.
    EXPECT_EQ(queues->waiting, 1);
}

// The countdown counts whole seconds from the window's opening, whatever
// the frame steps, and declines by itself when 20 of them have passed.
TEST_F(EntryQueueWindowTest, TheOfferDeclinesByItselfTwentySecondsAfterItOpened) {
    const struct {
        const char* what;
        uint32_t openedAt;
        uint32_t frameMs;
    } cases[] = {
        {"steady frames", 100000, 16},
        {"uneven frames", 250123, 333},
        {"a clock about to wrap", 0xFFFFFFFFu - 4321, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the offer is made, since the countdown starts from its opening. In the third
        // case the 32-bit counter passes zero 4322 ms later, in the middle of the countdown, so
        // elapsed time has to be an unsigned difference.
        clock.Set(c.openedAt);
        queues->current = queues->Find(2);
        queues->waiting = 1;
        mgr().MakeWindow(kStandBy);
        auto* offer = dynamic_cast<UIEntryQueueRequestWnd*>(mgr().MakeWindow(kRequest));
        ASSERT_NE(offer, nullptr);
        ASSERT_NE(offer->countdown, nullptr);
        EXPECT_EQ(offer->countdown->fullText, "left 20");
        uint32_t elapsed = 0;
        // Up to the last frame before the twentieth second.
        while (elapsed + c.frameMs < 20000) {
            elapsed += c.frameMs;
            clock.Advance(c.frameMs);
            offer->OnProcess();
            // Whole seconds gone, rounded down: 999 ms still reads left 20, and 1000 ms reads left
            // 19. With steps of 333 ms the change to 19 first shows at 1332. The last pass of each
            // case, at 19984, 19980 or 19950 ms, reads left 1 and must not yet decline.
            ASSERT_EQ(offer->countdown->fullText, "left " + std::to_string(20 - static_cast<int>(elapsed / 1000)))
                << elapsed;
        }
        EXPECT_NE(mgr().GetWindow(kRequest), nullptr);
        EXPECT_TRUE(Sent().empty());
        // Exactly 20 seconds after opening, whatever the frame step; for the third case this sum
        // wraps as the clock itself does.
        clock.Set(c.openedAt + 20000);
        offer->OnProcess();
        EXPECT_EQ(Sent(), std::vector<std::string>{"E0 08 02" + Name24("mirewood_ring") + Name24("")});
        EXPECT_EQ(mgr().GetWindow(kRequest), nullptr);
        EXPECT_EQ(mgr().GetWindow(kStandBy), nullptr);
        EXPECT_EQ(queues->waiting, 0);
        // An acceptance is told in the chat, but a refusal by time goes without a line.
        EXPECT_TRUE(ChatLines().empty());
        // The removed window may still get a frame, and that must not send a second refusal.
        offer->OnProcess();
        EXPECT_TRUE(Sent().empty());
        // Deletes the removed windows before the next case makes new ones under the same ids;
        // offer must not be used after this.
        mgr().DeleteRemovedWindows();
    }
}

}  // namespace entry_queue_window_test
