// The captcha and bot-report windows as a player and staff use them: which
// pictures registration takes (and why the others are refused), the
// registered picture's way to a receiver in 1,024-byte pieces, the question's
// countdown and answers, the reporter's list, scroll, range and reports, and
// one frame with the question and the reporter open.
#include "SampleAntiBotAssets.h"
#include "SampleInterface.h"
#include "actor/CGameActor.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "foundation/CCaptchaUploadSchedule.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "foundation/ScheduleServices.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/FakeScheduleServices.h"
#include "support/FakeWorldHost.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIString.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/events/CaptchaImage.h"
#include "ui/windows/progress_events_options/events/UICaptchaRegisterWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroReporterWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

namespace antibot_windows_test {

using Bytes = std::vector<uint8_t>;

// The chat lines the windows print.
std::vector<std::string>& ChatLines() {
    // The list is static because the window manager creates the probe through a factory, so a test
    // has no probe object of its own to ask. SetUp empties it for each test.
    static std::vector<std::string> lines;
    return lines;
}
class ChatProbe : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // Message 37 carries its text as a pointer in the first argument. The text is copied into
        // a string, so the recorded line does not depend on the sender's buffer.
        if (msg == 37 && a) ChatLines().push_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// A 220 x 90 (or other) bitmap of the given depth, optionally padded to a
// file size: what staff might put in the captcha folder.
Bytes MakeBmp(int w, int h, int bits, size_t padTo = 0) {
    // Bitmap rows are padded to a multiple of four bytes: 221 pixels at 8 bits take 224 bytes, 220
    // pixels at 24 bits take 660.
    const uint32_t stride = (static_cast<uint32_t>(w) * bits / 8 + 3) & ~3u;
    const uint32_t paletteBytes = bits == 8 ? 256 * 4 : 0;
    // The two headers take 14 + 40 = 54 bytes. An 8-bit picture adds a palette of 1,024 bytes, so
    // its pixels start at 1,078.
    const uint32_t offset = 54 + paletteBytes;
    tal::ByteWriter out;
    out.U16(0x4D42);
    out.U32(0);  // patched below
    out.U32(0);
    out.U32(offset);
    out.U32(40);
    out.I32(w);
    out.I32(h);
    out.U16(1);
    out.U16(static_cast<uint16_t>(bits));
    // These are the last six fields of the info header. The second is the size of the pixel data;
    // the others stay 0, which for the colour count means the full palette.
    for (int i = 0; i < 6; ++i) out.U32(i == 1 ? stride * static_cast<uint32_t>(h) : 0);
    // Multiplying by 0x010101 puts the same value in blue, green and red, which gives a grey ramp,
    // and leaves the fourth byte 0.
    for (uint32_t i = 0; i < paletteBytes / 4; ++i) out.U32(i * 0x010101u);
    for (int y = 0; y < h; ++y)
        for (uint32_t x = 0; x < stride; ++x) out.U8(static_cast<uint8_t>((x * 7 + static_cast<uint32_t>(y) * 3) & 0xFF));
    Bytes bytes = out.Bytes();
    // The padding goes behind the pixels, so the picture itself is unchanged. A padTo smaller than
    // the file never cuts it.
    if (padTo > bytes.size()) bytes.resize(padTo, 0);
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // The file size, low byte first at offset 2, is written last so that it counts the padding
    // too.
    for (int i = 0; i < 4; ++i) bytes[2 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return bytes;
}

Bytes Inflate(const Bytes& compressed, size_t limit) {
    Bytes out(limit);
    uLongf size = static_cast<uLongf>(limit);
    // size goes in as the room in out and comes back as the length written. A stream that is
    // damaged or needs more than limit gives an empty result, which cannot equal a real file.
    if (uncompress(out.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK) return {};
    out.resize(size);
    return out;
}

class AntiBotWindowsTest : public tal::test::UIHarnessTest {
protected:
    AntiBotWindowsTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // setup would go on with a half-built harness.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleAntiBotAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{2875, "Wrong: %d left"}, {2876, "Report %d?"},
                                               {2883, "Type the text of the picture"}, {2884, "and press the button."},
                                               {2885, "The server decides."}, {2886, "Tries: %d"},
                                               {2887, "Click"}, {2888, "Area"}}));
        LoadMsgStringTable(0);
        // The resource manager and the bitmap cache are shared by the whole process. Emptying them
        // makes the windows load this test's files instead of what an earlier test left.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        ChatLines().clear();
        // The probe takes the place of window 1 and has to be open before a window prints, as its
        // SendMsg is what records the lines.
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatProbe; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        UIMacroReporterWnd::StoredEntries().clear();
    }
    void TearDown() override {
        // The windows go first, while the control kit and the bitmaps they were built with still
        // exist. The base harness is taken down last.
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        UIMacroReporterWnd::StoredEntries().clear();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    template <class Wnd>
    Wnd* Make() {
        // The cast gives null if the registered factory makes another class or no window at all,
        // so callers check the result before using it.
        return dynamic_cast<Wnd*>(Mgr().MakeWindow(Wnd::kWindowId));
    }
    // A player character (job 4) or townsfolk (job 60) standing in the world.
    void Stand(uint32_t gid, int job, const std::string& name) {
        auto* actor = new CGameActor;
        actor->job = job;
        world.AddObject(actor);
        world.AddActor(actor);
        actor->SetGid(gid);
        // The name is not set on the actor but filed with the host under the gid; the reporter's
        // entry for that gid then carries it.
        host.cards[gid] = name;
    }

    tal::test::TempDir dir{true};
    CWorld world;
    // The host keeps the address of world, so it is declared after it: it is built later and
    // destroyed earlier.
    tal::test::FakeWorldHost host{&world};
};

TEST_F(AntiBotWindowsTest, RegistrationTakesOnlyPicturesTheReceiversCanShow) {
    const Bytes eightBit = MakeBmp(220, 90, 8);
    struct Case {
        const char* file;
        Bytes bytes;
        const char* chat;  // null: taken
    };
    const Case cases[] = {
        {"plain.bmp", eightBit, nullptr},
        {"limit.bmp", MakeBmp(220, 90, 8, tal::CaptchaImage::kMaxImageBytes), nullptr},
        {"wide.bmp", MakeBmp(221, 90, 8), "image size error"},
        {"deep.bmp", MakeBmp(220, 90, 24), "image too large for a captcha (8 bits a pixel)"},
        {"past.bmp", MakeBmp(220, 90, 8, tal::CaptchaImage::kMaxImageBytes + 1),
         "image too large for a captcha (8 bits a pixel)"},
    };
    // 54 + 660 * 90 = 59,454: deep.bmp has the right width and height, so it is refused for its
    // bulk and not for its measurements as wide.bmp is.
    ASSERT_EQ(MakeBmp(220, 90, 24).size(), 59454u);
    for (const Case& c : cases) dir.Write(std::string("captcha/") + c.file, c.bytes);
    // 300 bytes of 0x42 begin with "BB" instead of "BM", so this is no bitmap at all. Choosing it
    // prints no line, unlike the pictures refused above.
    dir.Write("captcha/broken.bmp", Bytes(300, 0x42));
    Play([&] {
        auto* reg = Make<UICaptchaRegisterWnd>();
        // A failed ASSERT in here leaves only the lambda given to Play, not the test function.
        ASSERT_NE(reg, nullptr);
        // Rows are looked up by name because the folder also holds the sample picture and the
        // order of the list is not assumed. A missing file gives -1, which the ASSERT_GE below
        // catches.
        auto row = [&](const std::string& name) {
            for (size_t i = 0; i < reg->files.size(); ++i)
                if (reg->files[i] == name) return static_cast<int>(i);
            return -1;
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            ChatLines().clear();
            // The three bytes are a marker: a refused file has to leave them as they are, while an
            // accepted one replaces them with its compressed stream.
            reg->imageData = {1, 2, 3};  // what an earlier choice left
            ASSERT_GE(row(c.file), 0);
            reg->SendMsg(reg->fileList, UICaptchaRegisterWnd::kMsgFileChosen, row(c.file));
            if (c.chat) {
                EXPECT_EQ(ChatLines(), std::vector<std::string>{c.chat});
                EXPECT_EQ(reg->imageData, (Bytes{1, 2, 3}));
                continue;
            }
            EXPECT_TRUE(ChatLines().empty());
            EXPECT_EQ(reg->preview->picture.width, 220);
            // The stream inflates within the receivers' buffer to the file itself.
            EXPECT_EQ(Inflate(reg->imageData, tal::CaptchaImage::kMaxImageBytes), c.bytes);
        }
        ChatLines().clear();
        reg->SendMsg(reg->fileList, UICaptchaRegisterWnd::kMsgFileChosen, row("broken.bmp"));
        EXPECT_TRUE(ChatLines().empty());
    });
}

// What registration compresses reaches a receiver through the upload's
// 1,024-byte pieces and is shown there; one byte past the buffer is not.
TEST_F(AntiBotWindowsTest, ARegisteredPictureTravelsInPiecesAndIsShown) {
    // Has to exist before the upload runs, because the packets the upload sends are collected in
    // its sent list.
    tal::test::FakeScheduleServices services;
    Play([&] {
        auto* reg = Make<UICaptchaRegisterWnd>();
        ASSERT_NE(reg, nullptr);
        ASSERT_EQ(reg->files, std::vector<std::string>{"heron_4817.bmp"});
        reg->SendMsg(reg->fileList, UICaptchaRegisterWnd::kMsgFileChosen, 0);
        ASSERT_FALSE(reg->imageData.empty());
        CCaptchaUploadSchedule upload(0, {'k', '0', '0', '1'}, static_cast<int32_t>(reg->imageData.size()),
                                      reg->imageData.data());
        while (upload.active) upload.Execute(0);
        tal::CaptchaImage received;
        ASSERT_TRUE(received.Begin(static_cast<int>(reg->imageData.size())));
        // Starting from kWaiting makes the test fail if no piece was sent. Each piece overwrites
        // the step, so the check after the loop sees the answer to the last one.
        tal::CaptchaImage::Step step = tal::CaptchaImage::Step::kWaiting;
        for (const auto& piece : services.sent) {
            // Each packet has eight bytes in front of its data: the command, the length of the
            // whole packet including these eight bytes, and four more that are skipped here.
            ASSERT_LE(piece.size(), 1024u + 8u);
            ASSERT_EQ(piece[0] | piece[1] << 8, 0x0A54);
            ASSERT_EQ(static_cast<size_t>(piece[2] | piece[3] << 8), piece.size());
            step = received.AddChunk(piece.data() + 8, static_cast<int>(piece.size()) - 8);
        }
        ASSERT_EQ(step, tal::CaptchaImage::Step::kShown);
        EXPECT_EQ(received.Image().width, 220);
        EXPECT_EQ(received.Image().height, 90);
    });
    // A stream of one byte more than the buffer does not inflate.
    const Bytes past = MakeBmp(220, 90, 8, tal::CaptchaImage::kMaxImageBytes + 1);
    // compressBound gives the worst case, and compress then sets size to the length really used.
    // The buffer is cut to that length because Begin is told the exact number of bytes to expect.
    uLongf size = compressBound(static_cast<uLong>(past.size()));
    Bytes stream(size);
    ASSERT_EQ(compress(stream.data(), &size, past.data(), static_cast<uLong>(past.size())), Z_OK);
    stream.resize(size);
    tal::CaptchaImage image;
    ASSERT_TRUE(image.Begin(static_cast<int>(stream.size())));
    // The whole stream comes as one chunk, so the picture is complete at once and the answer is a
    // verdict instead of kWaiting.
    EXPECT_EQ(image.AddChunk(stream.data(), static_cast<int>(stream.size())), tal::CaptchaImage::Step::kRefused);
}

TEST_F(AntiBotWindowsTest, ACaptchaOfAnUnreadDepthIsRefusedWithoutALineEachTime) {
    // Static, so that the log sink below can reach the list without capturing anything. It
    // outlives the test, hence the clear.
    static std::vector<std::string> lines;
    lines.clear();
    tal::SetLogSink([](const std::string& line) { lines.push_back(line); });
    // Only 54 + 80 * 20 = 1,654 bytes, far below the size of an accepted picture, so the depth and
    // not the size causes the refusal.
    const Bytes deep = MakeBmp(40, 20, 16);
    uLongf size = compressBound(static_cast<uLong>(deep.size()));
    Bytes stream(size);
    ASSERT_EQ(compress(stream.data(), &size, deep.data(), static_cast<uLong>(deep.size())), Z_OK);
    stream.resize(size);
    tal::CaptchaImage image;
    for (int i = 0; i < 3; ++i) {
        // The same object is begun again after each refusal, so a refused picture must not block
        // the next one.
        ASSERT_TRUE(image.Begin(static_cast<int>(stream.size())));
        EXPECT_EQ(image.AddChunk(stream.data(), static_cast<int>(stream.size())), tal::CaptchaImage::Step::kRefused);
    }
    // The sink is taken out before the check, so that later log lines no longer land in this list.
    tal::SetLogSink(nullptr);
    EXPECT_LE(lines.size(), 1u) << "a server sending such images does not fill the log";
}

TEST_F(AntiBotWindowsTest, RegisteringAsksFirstAndSendsTheAnswerAndSize) {
    struct Case {
        const char* answer;
        bool choose;
        int box;  // the answer given to a yes/no box
        bool sent;
    };
    const Case cases[] = {
        {"abc", true, UIMessageBox::kAnswerYes, false},  // three characters are too few
        {"abcd", false, UIMessageBox::kAnswerYes, false},
        {"abcd", true, UIMessageBox::kAnswerNo, false},
        {"abcd", true, UIMessageBox::kAnswerYes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.choose ? " chosen" : " none") + std::to_string(c.box));
        host.sent.clear();
        // Pressing OK opens a yes/no box that has to be answered while SendMsg is still running.
        // The hook sets the answer before a frame, which lets the box close and SendMsg return.
        beforeFrame = [&] { Mgr().SetModalResult(c.box); };
        Play([&] {
            // The window of the previous case is deleted and a frame is run before a new one is
            // made, so that busy, the chosen picture and the disabled button do not carry over.
            Mgr().DeleteWindow(UICaptchaRegisterWnd::kWindowId);
            Frame();
            auto* reg = Make<UICaptchaRegisterWnd>();
            ASSERT_NE(reg, nullptr);
            // Row 0 is the sample picture, the only file in the captcha folder in this test.
            if (c.choose) reg->SendMsg(reg->fileList, UICaptchaRegisterWnd::kMsgFileChosen, 0);
            reg->answerEdit->SetText(c.answer);
            reg->SendMsg(reg->okButton, 6, UICaptchaRegisterWnd::kOkId);
            EXPECT_EQ(reg->busy, c.sent ? 1 : 0);
            EXPECT_EQ(reg->okButton->disabled, c.sent);
            if (!c.sent) {
                EXPECT_TRUE(host.sent.empty());
                // Ends only this case's lambda; the loop goes on with the next case.
                return;
            }
            ASSERT_EQ(host.sent.size(), 1u);
            // The packet is 20 bytes: the command 0x0A52 low byte first, the answer filled up with
            // zeros to 16 bytes, and the compressed picture's length in two bytes, low byte first.
            Bytes expected = {0x52, 0x0A, 'a', 'b', 'c', 'd'};
            expected.resize(18, 0);
            expected.push_back(static_cast<uint8_t>(reg->imageData.size()));
            expected.push_back(static_cast<uint8_t>(reg->imageData.size() >> 8));
            EXPECT_EQ(host.sent[0], expected);
            // While the server takes it, OK does nothing.
            reg->SendMsg(reg->okButton, 6, UICaptchaRegisterWnd::kOkId);
            EXPECT_EQ(host.sent.size(), 1u);
        });
        // The hook refers to the loop's case, so it is removed before that case goes away.
        beforeFrame = nullptr;
    }
}

TEST_F(AntiBotWindowsTest, TheQuestionCountsDownAndSendsEachAnswerOnce) {
    Play([&] {
        auto* question = Make<UIMacroDetectorWnd>();
        ASSERT_NE(question, nullptr);
        const uint32_t start = clock.Now();
        question->StartTimer(3, 60000);
        EXPECT_TRUE(question->notice.empty());
        EXPECT_EQ(question->TimeLeft(start), 60000);
        EXPECT_EQ(question->TimeLeft(start + 30000), 30000);
        // Ten seconds past the limit the time left is 0, not negative.
        EXPECT_EQ(question->TimeLeft(start + 70000), 0);

        clock.Advance(5000);
        // A second start with fewer tries means a wrong answer: it sets the notice with the tries
        // left, and the new limit runs against the unchanged total of 60,000, so 30,000 is half
        // the bar.
        question->StartTimer(2, 30000);
        EXPECT_EQ(question->notice, "Wrong: 2 left");
        EXPECT_EQ(question->totalTime, 60000);  // the bar starts at half width
        EXPECT_EQ(question->currentLimit, 30000);
        EXPECT_EQ(question->triesLeft, 2);
        // The notice lasts 3,000 ms: it is still there after 2,999 and gone one millisecond later.
        // OnProcess has to run for the change to be seen.
        clock.Advance(2999);
        question->OnProcess();
        EXPECT_FALSE(question->notice.empty());
        clock.Advance(1);
        question->OnProcess();
        EXPECT_TRUE(question->notice.empty());

        struct Step {
            const char* typed;
            bool sent;
        };
        // The steps build on each other: an empty text is not sent, and the second 4711 is held
        // back only because it equals the answer sent just before it.
        const Step steps[] = {{"", false}, {"4711", true}, {"4711", false}, {"4817", true}};
        for (const Step& s : steps) {
            host.sent.clear();
            question->answerEdit->SetText(s.typed);
            question->SendMsg(nullptr, 0);
            if (!s.sent) {
                EXPECT_TRUE(host.sent.empty()) << s.typed;
                continue;
            }
            ASSERT_EQ(host.sent.size(), 1u) << s.typed;
            Bytes expected = {0x5C, 0x0A};
            // Copies exactly four characters, which fits because each answer that is sent here has
            // four. The zeros then fill the 16-byte field, for 18 bytes in all.
            expected.insert(expected.end(), s.typed, s.typed + 4);
            expected.resize(18, 0);
            EXPECT_EQ(host.sent[0], expected);
        }
    });
}

TEST_F(AntiBotWindowsTest, TheReporterListsPlayersOnceScrollsAndReportsEachOnce) {
    for (uint32_t i = 0; i < 12; ++i) Stand(3100 + i, 4, "Walker " + std::to_string(i));
    Stand(3200, 60, "Lamplighter");
    Play([&] {
        auto* reporter = Make<UIMacroReporterWnd>();
        ASSERT_NE(reporter, nullptr);
        reporter->AddUser(3100);
        reporter->AddUser(3100);
        reporter->AddUser(3200);  // townsfolk
        reporter->AddUser(999);   // not in the world
        // Of the four calls one entry remains: the repeated gid, the townsfolk with job 60 and the
        // gid without an actor add nothing.
        ASSERT_EQ(reporter->entries.size(), 1u);
        EXPECT_EQ(reporter->entries[0].name, "Walker 0");
        EXPECT_EQ(reporter->rows.size(), 1u);
        EXPECT_FALSE(reporter->scrolling);

        for (uint32_t i = 1; i < 12; ++i) reporter->AddUser(3100 + i);
        EXPECT_TRUE(reporter->scrolling);
        // Twelve entries with ten in view leave 2 as the last scroll position, so the page down
        // below ends at 2 and not at 10.
        EXPECT_EQ(reporter->scrollBar->maximum, 2);
        reporter->SendMsg(reporter->scrollBar, UIScrollBar::kMsgPageDown);
        EXPECT_EQ(reporter->firstRow, 2);
        // The reports sent later start at 3102, so rows[0] stands for the first entry of the list
        // even while the view starts at row 2: the two presses remove 3100 and 3101. The row is
        // read anew for each press because the removal changes the list.
        for (int i = 0; i < 2; ++i) reporter->SendMsg(reporter->rows[0].first, 6, UIMacroReporterWnd::kRemoveId,
                                                      reporter->rows[0].first->value);
        EXPECT_FALSE(reporter->scrolling);
        // Ten entries fit without scrolling, so the view has to return to the top; a first row of
        // 2 would hide two players.
        EXPECT_EQ(reporter->firstRow, 0);
        EXPECT_EQ(reporter->entries.size(), 10u);
        // Removed rows wait in doomed until a frame has passed, so the button that sent the
        // removal is not destroyed in the middle of its own message.
        Frame();
        EXPECT_TRUE(reporter->doomed.empty());

        // The range: a digit up to 5, anything else keeps the last.
        for (auto [typed, range] : {std::pair{"3", 3}, std::pair{"9", 5}, std::pair{"x", 5}, std::pair{"2", 2}}) {
            reporter->rangeEdit->SetText(typed);
            reporter->SendMsg(reporter->rangeEdit, 0);
            // The order of the inputs matters: 9 is cut to 5, and x then keeps that 5. The edit is
            // rewritten each time to show the range in force.
            EXPECT_EQ(reporter->range, range) << typed;
            EXPECT_EQ(reporter->rangeEdit->GetText(), std::to_string(range));
        }

        // The same player listed twice (a stored list) is reported once.
        reporter->entries.push_back(reporter->entries[0]);
        // No comes first because it must leave the list as it is: the same 11 entries, 10 players
        // and one repeat, are still there for Yes.
        for (int answer : {UIMessageBox::kAnswerNo, UIMessageBox::kAnswerYes}) {
            host.sent.clear();
            beforeFrame = [&, answer] { Mgr().SetModalResult(answer); };
            reporter->SendMsg(reporter->okButton, 6, UIMacroReporterWnd::kOkId);
            beforeFrame = nullptr;
            if (answer == UIMessageBox::kAnswerNo) {
                EXPECT_TRUE(host.sent.empty());
                EXPECT_EQ(reporter->entries.size(), 11u);
                continue;
            }
            // Eleven entries give ten packets, as the repeated player is sent once. Each is the
            // command 0x0A56 and the gid in four bytes, low byte first.
            ASSERT_EQ(host.sent.size(), 10u);
            std::vector<uint32_t> ids;
            for (const Bytes& p : host.sent) {
                ASSERT_EQ(p.size(), 6u);
                ASSERT_EQ(p[0] | p[1] << 8, 0x0A56);
                ids.push_back(static_cast<uint32_t>(p[2] | p[3] << 8 | p[4] << 16 | p[5] << 24));
            }
            EXPECT_EQ(ids, (std::vector<uint32_t>{3102, 3103, 3104, 3105, 3106, 3107, 3108, 3109, 3110, 3111}));
            EXPECT_TRUE(reporter->entries.empty());
            EXPECT_TRUE(reporter->rows.empty());
        }
    });
}

// The behaviours of the sample keys: each opens its window and closes it again.
TEST_F(AntiBotWindowsTest, HotKeysToggleTheReporterAndTheRegistration) {
    // The script returns the key as the behaviour, so a captured key equal to a window's id runs
    // the behaviour of that number, which here opens or closes that same window.
    dir.Write("keys.lua", "function GetBehaviorOfHotKey(option, key, modifier) return key end\n");
    CGameState& state = GetGameState();
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_TRUE(state.m_luaMgr->LoadFile("keys", false, true));
    state.SetKeyedOption(5, 0, 0);
    UIWindowMgr::RegisterWindowClass(0, [] { return new ChatProbe; });
    Play([&] {
        Mgr().MakeWindow(0);
        for (int id : {UIMacroReporterWnd::kWindowId, UICaptchaRegisterWnd::kWindowId}) {
            // The same key is pressed twice; the second pass closes the window only because the
            // first left it open.
            for (bool open : {true, false}) {
                Mgr().m_capturedKey = id;
                Mgr().m_capturedModifier = 0;
                EXPECT_TRUE(Mgr().RunHotKeyBehaviour(4)) << id;
                Frame();
                EXPECT_EQ(Mgr().GetWindow(id) != nullptr, open) << id;
            }
        }
    });
    // TearDown only unregisters window 1, so the factory for window 0 has to be removed here. The
    // Lua manager hangs on the global game state and is closed for the same reason.
    UIWindowMgr::RegisterWindowClass(0, nullptr);
    state.CloseLuaMgr();
}

// A frame repaints the question only when its bar or clock shows something
// new, and the reporter only when its rows change.
TEST_F(AntiBotWindowsTest, TheQuestionAndTheReporterRepaintOnlyWhenTheirLookChanges) {
    Stand(3300, 4, "Ressa Vale");
    Play([&] {
        auto* question = Make<UIMacroDetectorWnd>();
        ASSERT_NE(question, nullptr);
        question->StartTimer(3, 220000);  // the bar loses a pixel a second
        auto* reporter = Make<UIMacroReporterWnd>();
        ASSERT_NE(reporter, nullptr);
        // The first paints have to be over before the steps, or the windows would still be dirty
        // from being created.
        Frames(2);
        struct Step {
            const char* name;
            uint32_t advanceMs;
            bool questionRepaints;
        };
        // The advances add up to 300, 1,100 and 1,200 ms, so only the second step passes a full
        // second.
        const Step steps[] = {{"within the same second", 300, false},
                              {"into the next second", 800, true},
                              {"still that second", 100, false}};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            clock.Advance(step.advanceMs);
            // Only the processing runs here, without painting, so that dirty can be read before
            // the frame below paints the window and clears it.
            Mgr().ProcessWindows();
            EXPECT_EQ(question->dirty != 0, step.questionRepaints);
            EXPECT_EQ(reporter->dirty, 0);
            Frame();
        }
        reporter->AddUser(3300);
        // The new row's first paint asks its window for one more.
        Frames(2);
        Mgr().ProcessWindows();
        EXPECT_EQ(reporter->dirty, 0) << "settled after the new row";
    });
}

TEST_F(AntiBotWindowsTest, TheQuestionAndTheReporterMatchTheirGolden) {
    const Bytes picture = tal::tools::SampleCaptchaBmp("4817");
    uLongf size = compressBound(static_cast<uLong>(picture.size()));
    Bytes stream(size);
    ASSERT_EQ(compress(stream.data(), &size, picture.data(), static_cast<uLong>(picture.size())), Z_OK);
    stream.resize(size);
    for (uint32_t i = 0; i < 3; ++i) Stand(3300 + i, 4, std::vector<std::string>{"Ressa Vale", "Corvin Dale", "Ilka Moor"}[i]);
    Play([&] {
        auto* question = Make<UIMacroDetectorWnd>();
        ASSERT_NE(question, nullptr);
        // The full length is announced first, and the single chunk that follows completes the
        // picture, so it is shown at once.
        question->BeginImage(static_cast<int>(stream.size()));
        ASSERT_EQ(question->AddImageChunk(stream.data(), static_cast<int>(stream.size())),
                  tal::CaptchaImage::Step::kShown);
        // A fixed position keeps the question at the same pixels in each run, as the whole frame
        // is compared.
        question->Move(120, 200);
        question->SetShow(1);
        question->StartTimer(3, 60000);
        clock.Advance(5000);
        // The second start brings up the notice and the half-width bar, so the golden covers both
        // along with the list of three players.
        question->StartTimer(2, 30000);
        auto* reporter = Make<UIMacroReporterWnd>();
        ASSERT_NE(reporter, nullptr);
        for (uint32_t i = 0; i < 3; ++i) reporter->AddUser(3300 + i);
        // Within the notice's three seconds.
        clock.Advance(1000);
        // Two frames let the new rows and their follow-up paint settle before the last frame, the
        // one that is compared.
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "anti_bot", 8, 600));
}

}  // namespace antibot_windows_test
