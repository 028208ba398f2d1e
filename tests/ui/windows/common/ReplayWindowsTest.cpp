// The replay windows: what the recording options record (ALL and Basicinfo
// pull the other boxes along), the recording window's modes and its file
// name, the playback control's buttons, texts and play/pause swap, and the
// replay list's header lines and start.
#include "MenuBarTestSupport.h"
#include "SampleReplayAssets.h"
#include "app/ClientInfo.h"
#include "network/CReplayFileList.h"
#include "network/ReplayFormat.h"
#include "platform/Fs.h"
#include "script/CMapInfoMgr.h"
#include "support/ReplayRecording.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIReplayButton.h"
#include "ui/controls/UIReplayListBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/common/UIReplayControlWnd.h"
#include "ui/windows/common/UIReplayRECControlWnd.h"
#include "ui/windows/common/UISelectReplayDataWnd.h"

#include <array>
#include <string>
#include <vector>

namespace replay_windows_test {

using menubar_test::MenuBarTest;
using Rec = UIReplayRECControlWnd;
using Bytes10 = std::array<uint8_t, 10>;

// Drives the recording window, the playback control and the replay list by messages, then checks
// their texts and places, the requests in asked, the message in boxText and what they write into
// the shared CReplayMgr and CReplayFileList. The windows take their starting state from those two
// objects, so a test sets options, flags or files first and opens the window afterwards. The base
// fixture brings the window manager, the mode and the temporary directory; SetUp adds the pictures
// and known file name flags.
class ReplayWindowsTest : public MenuBarTest {
protected:
    void SetUp() override {
        MenuBarTest::SetUp();
        std::map<std::string, std::vector<uint8_t>> pictures;
        tal::tools::AddSampleReplayAssets(pictures);
        for (const auto& [name, bytes] : pictures) dir.Write(name, bytes);
        // The base fixture may have loaded pictures already; dropping them makes the files just
        // written count.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        // The file list outlives a test, so both flags are set here to values the tests rely on:
        // no name asked for, repeated files refused.
        files().useName = false;
        files().refuseDuplicate = true;
        files().SetReplay(&CReplayMgr::GetInstance());
    }
    void TearDown() override {
        UIReplayControlWnd::location = nullptr;
        CReplayMgr::GetInstance().SetSpeed(1.0f);
        // Closes a file that a failed test may have left open, before the base fixture clears up.
        CReplayMgr::GetInstance().CloseFile();
        MenuBarTest::TearDown();
    }
    static CReplayFileList& files() { return CReplayFileList::GetInstance(); }
    static void SetOptions(const Bytes10& bytes) { CReplayMgr::GetInstance().SetExtraData(bytes.data(), bytes.size()); }
    // The first ten option bytes of the header are the window's.
    static Bytes10 Options() {
        Bytes10 out{};
        const auto& options = CReplayMgr::GetInstance().GetHeader().options;
        for (size_t i = 0; i < out.size(); ++i) out[i] = options[i];
        return out;
    }
    // Gives null while a recording window is already open, so a test has to delete the old one and
    // let a frame pass first.
    static Rec* OpenRec() { return dynamic_cast<Rec*>(Mgr().MakeWindow(Rec::kWindowId)); }
    // The result has the same order as the option bytes, so it can be compared with them directly.
    static Bytes10 Boxes(const Rec& rec) {
        Bytes10 out{};
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(rec.optionBoxes[i]->state);
        return out;
    }
    // A null control is never placed. Controls that are not shown stand at (-100, -100).
    static bool Placed(const UIWindow* w, int px, int py) { return w && w->x == px && w->y == py; }
    // Keeps only the message numbers, in the order they were asked, for tests where the arguments
    // do not matter.
    std::vector<int> AskedNumbers() const {
        std::vector<int> out;
        for (const auto& a : asked) out.push_back(a.msg);
        return out;
    }
};

TEST_F(ReplayWindowsTest, AllAndBasicinfoPullTheOtherOptionsAlong) {
    const Bytes10 none{}, all{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The bytes follow the boxes: Basicinfo is 0, Equip 1, Party 5, Chatting 6 and ALL 9. Checking
    // Equip from nothing also sets Basicinfo, giving {1, 1, 0, ...}; clearing Equip from a full
    // set also drops ALL, so bytes 1 and 9 become 0. Unchecking Basicinfo takes everything with
    // it, while unchecking ALL changes only itself.
    const struct {
        const char* what;
        Bytes10 before;
        int box;
        int checked;
        Bytes10 after;
    } cases[] = {
        {"ALL checks every box, the hidden Guild and Status too", none, Rec::kAll, 1, all},
        {"Equip unchecked clears ALL", all, Rec::kEquip, 0, {1, 0, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"Basicinfo unchecked clears every box", all, Rec::kBasicInfo, 0, none},
        {"Equip checked checks Basicinfo", none, Rec::kEquip, 1, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Party checked with Basicinfo on", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Rec::kParty, 1,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"Chatting unchecked without ALL", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, Rec::kChatting, 0,
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ALL unchecked leaves the others", all, Rec::kAll, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"Basicinfo checked alone", none, Rec::kBasicInfo, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    InGame([&] {
        for (const auto& c : cases) {
            // Must come before the window is made, since the boxes are filled from the replay's
            // options at that time.
            SetOptions(c.before);
            Rec* rec = OpenRec();
            ASSERT_NE(rec, nullptr) << c.what;
            EXPECT_EQ(Boxes(*rec), c.before) << c.what << ": the boxes start from the replay's options";
            // Changing the box is enough: the window learns of it and pulls the other boxes along.
            rec->optionBoxes[static_cast<size_t>(c.box)]->SetCheck(c.checked);
            // The same state is held three times, in the window's bytes, the boxes and the replay
            // header. The three checks make sure that none is left behind.
            EXPECT_EQ(rec->optionBytes, c.after) << c.what;
            EXPECT_EQ(Boxes(*rec), c.after) << c.what;
            EXPECT_EQ(Options(), c.after) << c.what << ": the replay records what the boxes say";
            Mgr().DeleteWindow(Rec::kWindowId);
            // Without this frame the old window could still be there, and the next OpenRec would
            // give null.
            Frame();
        }
    });
}

TEST_F(ReplayWindowsTest, TheFileNameBoxesSetTheFileListsFlagsOnly) {
    const Bytes10 kept{1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    SetOptions(kept);
    Rec* rec = OpenRec();
    ASSERT_NE(rec, nullptr);
    // Both boxes start from the flags set in SetUp.
    EXPECT_EQ(rec->nameBoxes[Rec::kUserDefinedName]->state, 0);
    EXPECT_EQ(rec->nameBoxes[Rec::kRepeatedFileCheck]->state, 1);
    rec->nameBoxes[Rec::kUserDefinedName]->SetCheck(1);
    rec->nameBoxes[Rec::kRepeatedFileCheck]->SetCheck(0);
    EXPECT_TRUE(files().useName);
    EXPECT_FALSE(files().refuseDuplicate);
    EXPECT_EQ(rec->nameFlags, (std::array<uint8_t, 2>{1, 0}));
    // The name boxes are check boxes like the options, but they must not touch the option bytes.
    EXPECT_EQ(Options(), kept);
}

TEST_F(ReplayWindowsTest, TheRecordingWindowsModesPlaceItsControls) {
    InGame([&] {
        Rec* rec = OpenRec();
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(Mgr().MakeWindow(Rec::kWindowId), nullptr) << "one recording window";
        EXPECT_EQ(std::pair(rec->x, rec->y), std::pair(259, 230)) << "the saved place, by default 259, 230";
        EXPECT_EQ(rec->mode, Rec::kIdle);
        // Start and stop share the place (110, 5): the mode decides which one stands there, and
        // the other is moved away.
        EXPECT_TRUE(Placed(rec->startButton, 110, 5));
        EXPECT_TRUE(Placed(rec->frames[0], 6, 5));
        EXPECT_TRUE(Placed(rec->timeText, 32, 12));
        EXPECT_EQ(rec->timeText->shownText, "000:00:00");
        EXPECT_FALSE(rec->openOptionsButton->disabled);

        rec->SendMsg(nullptr, 6, Rec::kOpenOptionsId);
        // Opening the options makes the window 200 high; closed, it is 34.
        EXPECT_EQ(std::pair(rec->width, rec->height), std::pair(194, 200));
        EXPECT_TRUE(Placed(rec->optionBoxes[Rec::kAll], 104, 63));
        EXPECT_TRUE(Placed(rec->optionBoxes[Rec::kShortcut], 104, 117));
        // Guild and Status have boxes that are never placed here, yet their bytes exist and ALL
        // sets them too.
        EXPECT_TRUE(Placed(rec->optionBoxes[Rec::kGuild], -100, -100));
        EXPECT_TRUE(Placed(rec->optionBoxes[Rec::kStatus], -100, -100));
        EXPECT_TRUE(Placed(rec->nameBoxes[Rec::kRepeatedFileCheck], 17, 178));
        EXPECT_TRUE(Placed(rec->startButton, -100, -100));
        rec->SendMsg(nullptr, 6, Rec::kCloseOptionsId);
        EXPECT_EQ(rec->height, 34);

        // Without a user-defined name the start records at once: only stop answers.
        rec->SendMsg(nullptr, 6, Rec::kStartId);
        EXPECT_EQ(rec->mode, Rec::kRecording);
        EXPECT_TRUE(Placed(rec->stopButton, 110, 5));
        EXPECT_TRUE(Placed(rec->startButton, -100, -100));
        EXPECT_TRUE(rec->openOptionsButton->disabled);
        // During a recording neither the options nor the end button can be used; stopping frees
        // the end button again.
        EXPECT_TRUE(rec->endButton->disabled);
        rec->SendMsg(nullptr, 6, Rec::kStopId);
        EXPECT_EQ(rec->mode, Rec::kIdle);
        EXPECT_FALSE(rec->endButton->disabled);
        // Opening and closing the options asked nothing of the mode: the two requests come from
        // start and stop.
        EXPECT_EQ(AskedNumbers(), (std::vector<int>{Rec::kModeStartRecording, Rec::kModeStopRecording}));

        // Kept over a map change: the place goes to the replay manager.
        rec->Move(300, 200);
        rec->SendMsg(nullptr, Rec::kMsgKeepPosition);
        // The position is kept outside the window, so it is still there once the window has been
        // destroyed.
        EXPECT_EQ(std::pair(CReplayMgr::GetInstance().controlWindowX, CReplayMgr::GetInstance().controlWindowY),
                  std::pair(300, 200));
        rec->SendMsg(nullptr, 6, Rec::kEndId);
        Frame();
        EXPECT_EQ(Mgr().GetWindow(Rec::kWindowId), nullptr);
    });
}

TEST_F(ReplayWindowsTest, ANameIsAskedForAndOnlyAPlainOneStartsTheRecording) {
    // Set before the window opens; with this flag the first press on start asks for a name and
    // does not record.
    files().useName = true;
    InGame([&] {
        Rec* rec = OpenRec();
        ASSERT_NE(rec, nullptr);
        rec->SendMsg(nullptr, 6, Rec::kStartId);
        EXPECT_EQ(rec->mode, Rec::kNameEntry);
        EXPECT_TRUE(Placed(rec->nameBox, 7, 8));
        EXPECT_TRUE(Placed(rec->nameAndStartButton, 162, 5));
        EXPECT_EQ(rec->nameBox->maxLength, 80);
        const std::string notAName = MsgStr(2812);
        // An empty name has a message of its own. Item tags, path separators, a drive prefix and
        // CON, which Windows reserves for a device, all get the other one.
        const struct {
            const char* name;
            std::string box;
        } refused[] = {{"", "M1972"}, {"my <ITEML>blade</ITEML>", notAName}, {"..\\..\\keep", notAName},
                       {"c:notes", notAName}, {"CON", notAName}, {"raid/night", notAName}};
        for (const auto& r : refused) {
            // Most rounds expect the same text, so one left over from the round before would hide
            // a missing message.
            boxText.clear();
            rec->nameBox->SetText(r.name);
            rec->SendMsg(nullptr, 6, Rec::kNameAndStartId);
            EXPECT_EQ(boxText, r.box) << r.name;
            EXPECT_EQ(rec->mode, Rec::kNameEntry) << r.name;
            // The refusal has to come before the name reaches the file list, or a later recording
            // could use it.
            EXPECT_EQ(files().GetRequestedName(), "") << r.name;
        }
        EXPECT_TRUE(asked.empty()) << "no refused name starts a recording";

        rec->nameBox->SetText("hunt at dawn");
        rec->SendMsg(nullptr, 6, Rec::kNameAndStartId);
        // An accepted name goes to the file list and the box is emptied before the mode is asked
        // to start.
        EXPECT_EQ(files().GetRequestedName(), "hunt at dawn");
        EXPECT_EQ(rec->nameBox->GetText(), "");
        EXPECT_EQ(AskedNumbers(), (std::vector<int>{Rec::kModeStartRecording}));
        EXPECT_EQ(rec->mode, Rec::kNameEntry) << "the recording did not start (state 1): the name is asked again";

        // Nothing in this test acts on the start request, so the state is set by hand to what a
        // successful start leaves. Only then does the window go over to recording.
        CReplayMgr::GetInstance().SetState(CReplayMgr::kRecording);
        rec->nameBox->SetText("hunt at dusk");
        rec->SendMsg(nullptr, 6, Rec::kNameAndStartId);
        EXPECT_EQ(rec->mode, Rec::kRecording);
        // The replay manager is shared, so the state is put back by hand as well.
        CReplayMgr::GetInstance().SetState(CReplayMgr::kIdle);
    });
}

TEST_F(ReplayWindowsTest, ThePlaybackControlSwapsPlayAndPauseAndSaysSpeedTimeAndPlace) {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    InGame([&] {
        UIReplayControlWnd::location = [](std::string& map, int& cx, int& cy) {
            map = "mossgate.rsw";
            cx = 41, cy = 77;
            return true;
        };
        auto* control = dynamic_cast<UIReplayControlWnd*>(Mgr().MakeWindow(UIReplayControlWnd::kWindowId));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Mgr().MakeWindow(UIReplayControlWnd::kWindowId), nullptr) << "one playback control";
        // The control opens towards the lower right of the 1024 by 768 screen, at (827, 630).
        EXPECT_EQ(std::pair(control->x, control->y), std::pair(1024 - 197, 768 - 138));
        // The extension is cut from the map's file name before it is shown.
        EXPECT_EQ(control->lines[3]->shownText, "Location: mossgate ( 41 , 77 )");
        // The message table gives each message its own number as text, so "M1958" is message 1958,
        // the line for normal speed.
        EXPECT_EQ(control->lines[1]->shownText, "M1958");

        // A press and release on play: the mode plays and the button turns to pause.
        UIReplayButton* play = control->playButton;
        // The button acts on a press followed by a release inside it, so both are needed.
        play->OnLBtnDown(2, 2);
        play->OnLBtnUp(2, 2);
        EXPECT_EQ(control->playing, 1);
        EXPECT_TRUE(Placed(control->pauseButton, 5, 89));
        EXPECT_TRUE(Placed(control->playButton, -100, -100));
        // This message only exchanges the two buttons and the playing flag; it asks nothing of the
        // mode.
        control->SendMsg(nullptr, UIReplayControlWnd::kMsgSwapPlayPause);
        EXPECT_EQ(control->playing, 0);
        EXPECT_TRUE(Placed(control->playButton, 5, 89));

        // The numbers rise by one with each doubling: 1.0 is 1958, 2.0 is 1959, and 16.0, four
        // doublings up, is 1962. A speed outside that row, such as 3.0, gets 1963.
        const struct {
            float speed;
            const char* line;
        } speeds[] = {{0.25f, "M1956"}, {2.0f, "M1959"}, {16.0f, "M1962"}, {3.0f, "M1963"}};
        for (const auto& s : speeds) {
            replay.SetSpeed(s.speed);
            // Setting the speed in the manager does not change the text; the window reads it anew
            // on a refresh.
            control->SendMsg(nullptr, UIReplayControlWnd::kMsgRefresh);
            EXPECT_EQ(control->lines[1]->shownText, s.line) << s.speed;
        }
        replay.SetSpeed(4.0f);
        control->SendMsg(nullptr, 6, UIReplayControlWnd::kStopId);
        EXPECT_EQ(replay.GetSpeed(), 1.0f) << "stop plays on at normal speed";
        control->SendMsg(nullptr, 6, UIReplayControlWnd::kFasterId);
        control->SendMsg(nullptr, 6, UIReplayControlWnd::kSlowerId);
        // Raised again so that a return to 1.0 can be seen as the work of the end button.
        replay.SetSpeed(8.0f);
        control->SendMsg(nullptr, 6, UIReplayControlWnd::kEndId);
        EXPECT_EQ(replay.GetSpeed(), 1.0f);
        // One number for each press, in order: play, stop, faster, slower and end. The swap and
        // refresh messages in between added none.
        EXPECT_EQ(AskedNumbers(), (std::vector<int>{276, 278, 279, 280, 281}));
        Frame();
        EXPECT_EQ(Mgr().GetWindow(UIReplayControlWnd::kWindowId), nullptr);
    });
    // Without a map there is no line at all, not even the word in front.
    EXPECT_EQ(UIReplayControlWnd::LocationText("", 1, 2), "");
    EXPECT_EQ(UIReplayControlWnd::LocationText("ab.rsw", 1, 2), "Location: ab ( 1 , 2 )");
}

TEST_F(ReplayWindowsTest, TheReplayListShowsTheChosenHeaderAndStartsOnlyAFittingServer) {
    CReplayMgr& replay = CReplayMgr::GetInstance();
    ASSERT_TRUE(tal::platform::MakeDirectory("Replay"));
    {
        // Server kind 1, 3,725,000 ms long, no records.
        tal::test::ManualMillisecondClock clock(100);
        replay.ResetHeader();
        // The last argument but one is the server kind, 1 here.
        ASSERT_TRUE(replay.SetHeader(0x0C0C07EA, 0x2A0F1400, "Tamsin Reed", "mossgate.rsw", 0, 0, 40, 44, 2, 0, 1, 1));
        ASSERT_TRUE(replay.OpenFile("Replay\\b_kind1.trf", CReplayMgr::kModeWrite));
        replay.SetState(CReplayMgr::kRecording);
        replay.Flush(CReplayMgr::kFlushStart);
        replay.BeginRecords();
        replay.StartClock();
        clock.Advance(3725000);
        // Stops inside this block, while the manual clock still gives the time.
        tal::test::StopRecording(replay);
    }
    // Not a valid header. The test expects this file in row 0, ahead of b_kind1.trf.
    dir.Write("Replay/a_broken.trf", "not a replay");
    GetClientInfo().serverType = 0;
    InGame([&] {
        files().Scan();
        auto* list = dynamic_cast<UISelectReplayDataWnd*>(Mgr().MakeWindow(UISelectReplayDataWnd::kWindowId));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(std::pair(list->x, list->y), std::pair(1024 / 2 - 140, 768 / 2 - 160));
        for (const auto& entry : files().GetEntries()) list->list->AddString(entry.fileName.c_str());
        list->SendMsg(nullptr, UISelectReplayDataWnd::kMsgSelectRow, 0);
        // A file that cannot be read leaves the first line empty and puts its message in the
        // second.
        EXPECT_EQ(list->infoLines[0]->shownText, "");
        EXPECT_EQ(list->infoLines[1]->shownText, "M1969") << "the damaged file";
        list->SendMsg(nullptr, UISelectReplayDataWnd::kMsgNextRow);
        std::vector<std::string> shown;
        for (auto* line : list->infoLines) shown.push_back(line->shownText);
        // The test's texts have no places for values, so these lines show only which message
        // stands where. The values themselves are checked on the header further down.
        EXPECT_EQ(shown, (std::vector<std::string>{"M1964", "M1965", "M1966", "M1967", "M1968"}));

        // Server kind 1 is not this client's (type 0): refused, the file closed.
        boxText.clear();
        list->SendMsg(nullptr, 0);
        EXPECT_EQ(boxText, "M1970");
        // A refusal ends in the message box and never reaches the mode.
        EXPECT_TRUE(asked.empty());
        // The header just read stays available after the file is closed.
        EXPECT_EQ(replay.GetHeader().playTime, 3725000u);
        // Hours lie in the low bits, minutes from bit 16 and seconds from bit 24. Shifts bind
        // tighter than the bar, so 1 h 2 min 5 s is 0x05020001.
        EXPECT_EQ(replay.GetPlayTimeHMS(), 1u | 2u << 16 | 5u << 24);
        // Nothing is chosen: OK does nothing.
        const int chosen = list->list->selectedRow;
        list->list->selectedRow = -1;
        list->SendMsg(nullptr, 6, UISelectReplayDataWnd::kOkId);
        EXPECT_TRUE(asked.empty());
        // Puts the row back, so that the next OK differs from the refused start only in the
        // client's type.
        list->list->selectedRow = chosen;
        // A type 2 client shows kinds 0 to 2.
        GetClientInfo().serverType = 2;
        list->SendMsg(nullptr, 6, UISelectReplayDataWnd::kOkId);
        // The one request in the whole test: neither the refused start nor OK without a row left
        // any before it.
        EXPECT_EQ(AskedNumbers(), (std::vector<int>{UISelectReplayDataWnd::kModeStartReplay}));
        Frame();
        EXPECT_EQ(Mgr().GetWindow(UISelectReplayDataWnd::kWindowId), nullptr);
    });
    // The client information is shared with other tests, so the type goes back to 0.
    GetClientInfo().serverType = 0;
    EXPECT_EQ(UISelectReplayDataWnd::ServerKindName(5), "PK");
    // A kind without a name gives an empty text.
    EXPECT_EQ(UISelectReplayDataWnd::ServerKindName(6), "");
}

// The list names the recorded map as the map table does; a map the table
// does not hold goes by its file name.
TEST_F(ReplayWindowsTest, TheReplayListNamesTheMapAsTheMapTableDoes) {
    // True when the table was made by this call. Only then is it destroyed at the end, so that a
    // table which stood before the test is left in place.
    const bool made = CMapInfoMgr::CreateInstance();
    ASSERT_NE(CMapInfoMgr::GetInstance(), nullptr);
    CMapInfoMgr::GetInstance()->SetDisplayName("mossgate.rsw", "Mossgate Green", false);
    // The lookup uses the full file name with its extension. The unknown map keeps that extension,
    // and an empty name stays empty.
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {{"mossgate.rsw", "Mossgate Green"}, {"thornwick.rsw", "thornwick.rsw"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(UISelectReplayDataWnd::MapNameShown(c.file), c.shown) << c.file;
    if (made) CMapInfoMgr::DestroyInstance();
}

}  // namespace replay_windows_test
