// The rename window: the name checks in their order, the request's bytes,
// and the window's flow from the record to the confirmed request.
#include "gamestate/CGameState.h"
#include "network/GamePackets.h"
#include "support/ChromeFixtures.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/occasions/UIChangeNameWnd.h"
#include "resource/CResMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rename_test {

using Verdict = UIChangeNameWnd::NameVerdict;

const std::string kHangul = "\xC7\xD1";  // one Korean letter, two bytes in code page 949

// The count is in pieces, not bytes: twelve times kHangul is 24 bytes.
std::string Repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// Puts one word, "grimble", in the shared manner filter, so a verdict with message 20 can come
// from that word alone. The tag manager lives exactly as long as each test.
class NameCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTagMgr::CreateInstance();
        CMannerFilter::GetInstance().ClearWords();
        CMannerFilter::GetInstance().AddWord("grimble");
    }
    void TearDown() override {
        // The filter is a singleton that outlasts the test, so the word is taken out again before
        // other tests check names.
        CMannerFilter::GetInstance().ClearWords();
        CTagMgr::DestroyInstance();
    }
};

TEST_F(NameCheckTest, EachRuleInItsOrder) {
    struct Case {
        const char* what;
        std::string name;
        int service;
        int codePage;
        // Message numbers in the order the checks add them. A name can break two rules: "
        // grimbles" gives 20 for the word and then 199 for the blank.
        std::vector<int> messages;
        // True where the verdict asks for the edit to be emptied. Short names, listed words and
        // outer blanks leave the text for the player to correct.
        bool clears;
        // True for a name that is refused without any message, so an empty message list alone does
        // not mean that the name passes.
        bool silent;
    };
    // The length limit is in bytes: 23 letters or 11 Korean letters (22 bytes) pass, while 24
    // letters or 12 Korean letters (24 bytes) give 531. The bracketed prefix is matched without
    // regard to case and only when it starts at byte 0, 1 or 2, so "xyz[gmore" passes. The listed
    // word is also found inside longer text and in either case.
    const Case cases[] = {
        {"plain", "Wrenna Dale", 0, 949, {}, false, false},
        {"an item link", "Wren<ITEML>0001</ITEML>", 0, 949, {2812}, true, false},
        {"a navigation link", "<NAVIL>mossgate", 0, 949, {2812}, true, false},
        {"a line feed", "Wren\nDale", 0, 949, {3334}, true, false},
        {"non-ASCII on service 1", "Wren" + kHangul, 1, 1252, {2018}, true, false},
        {"non-ASCII at home", "Wren" + kHangul, 0, 949, {}, false, false},
        {"three letters", "Ash", 0, 949, {21}, false, false},
        {"a listed word", "Sir Grimble", 0, 949, {20}, false, false},
        {"a listed word and a leading blank", " grimbles", 0, 949, {20, 199}, false, false},
        {"a leading blank", " Wrenna", 0, 949, {199}, false, false},
        {"a trailing blank", "Wrenna ", 0, 949, {199}, false, false},
        {"23 letters", Repeat("a", 23), 0, 949, {}, false, false},
        {"24 letters", Repeat("a", 24), 0, 949, {531}, true, false},
        {"11 Korean letters", Repeat(kHangul, 11), 0, 949, {}, false, false},
        {"12 Korean letters", Repeat(kHangul, 12), 0, 949, {531}, true, false},
        {"[GM first", "[GMaster", 0, 949, {}, false, true},
        {"[gm after one byte", "x[gmaster", 0, 949, {}, false, true},
        {"[gm after two bytes", "xy[gmore", 0, 949, {}, false, true},
        {"[gm after three bytes", "xyz[gmore", 0, 949, {}, false, false},
        {"the Latin reserved word", "TheVestmarch", 0, 949, {}, false, true},
        {"the Korean reserved word", "\xBA\xA3\xBD\xBA\xC6\xAE\xB8\xB6" "ab", 0, 949, {}, false, true},
    };
    for (const Case& c : cases) {
        const Verdict v = UIChangeNameWnd::CheckName(c.name, c.service, c.codePage);
        EXPECT_EQ(v.messages, c.messages) << c.what;
        EXPECT_EQ(v.clearEdit, c.clears) << c.what;
        EXPECT_EQ(v.silent, c.silent) << c.what;
    }
}

// The width is the service's: a Latin name whose last letter would lead a
// double-byte character in code page 949 is 23 wide in code page 1252.
TEST_F(NameCheckTest, TheWidthIsCountedInTheServicesCodePage) {
    // 22 letters and one byte 0xE9 make 23 bytes, right at the limit. The same bytes pass or fail
    // by the code page alone.
    const std::string name = Repeat("e", 22) + "\xE9";
    EXPECT_TRUE(UIChangeNameWnd::CheckName(name, 18, 1252).Passes());
    EXPECT_EQ(UIChangeNameWnd::CheckName(name, 0, 949).messages, std::vector<int>{531});
}

TEST(RenameRequest, IdAndZeroPaddedName) {
    const std::vector<uint8_t> bytes = UIChangeNameWnd::BuildRenameRequest(150007, "Wrenna");
    // Two bytes of packet id, 0x08FC, then four of character id, both low byte first: 150007 is
    // 0x000249F7, hence F7 49 02 00. The name follows.
    std::vector<uint8_t> want = {0xFC, 0x08, 0xF7, 0x49, 0x02, 0x00, 'W', 'r', 'e', 'n', 'n', 'a'};
    // The name field is 24 bytes, so 2 + 4 + 24 gives 30, and the 18 bytes after "Wrenna" must be
    // zero.
    want.resize(30, 0);
    EXPECT_EQ(bytes, want);
    // 23 letters and the closing zero just fill the name field. With 24 the builder returns no
    // bytes at all instead of a cut name.
    EXPECT_EQ(UIChangeNameWnd::BuildRenameRequest(1, Repeat("a", 23)).size(), 30u);
    EXPECT_TRUE(UIChangeNameWnd::BuildRenameRequest(1, Repeat("a", 24)).empty()) << "no room for its end";
}

// Drives the real window and answers its message boxes from a per-frame hook. Tests set answer
// beforehand and read the texts in boxes afterwards.
class UIChangeNameWndTest : public tal::test::UIHarnessTest {
protected:
    UIChangeNameWndTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        CTagMgr::CreateInstance();
        CMannerFilter::GetInstance().ClearWords();
        tal::test::WriteChromeFixtures(dir);
        CResMgr::GetInstance().UnloadAll();
        // Both caches are emptied once the fixture images are on disk and before any window
        // exists, so the window's bitmaps are loaded from this test's folder.
        tal::ui::PurgeUiBitmaps();
        RegisterOccasionWindows();
        // The game state is global, and the tests read a charId of 0 as no rename pending.
        GetGameState().m_identity.pendingRename = PendingRename{};
        // SendMsg on the window does not return until its box is answered, so the answer has to
        // come from inside the frames the box runs. Each box is recorded once and closed with the
        // current answer.
        beforeFrame = [this] {
            if (auto* box = dynamic_cast<UIMessageBox*>(UIWindowMgr::GetInstance().GetModal())) {
                boxes.push_back(box->Text());
                UIWindowMgr::GetInstance().SetModalResult(answer);
            }
        };
    }
    void TearDown() override {
        // The hook captures this fixture, so it goes first, before the things it relies on are
        // torn down.
        beforeFrame = nullptr;
        CTagMgr::DestroyInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    // Packs a character into the 155 byte form that the window receives; only the id and the name
    // are set by the test.
    static std::array<uint8_t, 155> Record(int32_t charId, const std::string& name) {
        tal::net::CharacterRecord r;
        r.charId = charId;
        r.name = name;
        std::array<uint8_t, 155> bytes{};
        tal::net::WriteCharacterRecord(r, bytes.data());
        return bytes;
    }
    UIChangeNameWnd* OpenWith(const std::array<uint8_t, 155>& record) {
        auto* w = dynamic_cast<UIChangeNameWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIChangeNameWnd::kWindowId));
        // The record travels as a bare address, so the array has to be alive during this call. The
        // tests declare it outside Play, where it outlives the window.
        if (w) w->SendMsg(nullptr, UIChangeNameWnd::kMsgRecord, reinterpret_cast<intptr_t>(record.data()));
        return w;
    }

    tal::test::TempDir dir{true};
    std::vector<std::string> boxes;
    // 172 confirms the rename question and 173 declines it.
    int answer = 172;
};

TEST_F(UIChangeNameWndTest, ShowsTheNameAndAConfirmedRenameIsPendingAndCloses) {
    const auto record = Record(150007, "Wrenna");
    Play([&] {
        UIChangeNameWnd* w = OpenWith(record);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::pair(w->x, w->y), std::pair(260 + 80, 180 + 60));
        EXPECT_EQ(w->nameEdit->GetText(), "Wrenna");
        EXPECT_EQ(std::pair(w->okButton->x, w->cancelButton->x), std::pair(184 - 93, 184 - 46));
        w->nameEdit->SetText("Wrenna Dale");
        w->SendMsg(nullptr, 0);  // Enter
        // This has to be a fatal check, since boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("Wrenna Dale"), std::string::npos) << boxes[0];
        Frame();
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(UIChangeNameWnd::kWindowId), nullptr);
    });
    // The pending rename is kept in the game state, not in the window, so it can be read after the
    // window has closed and Play has ended.
    const PendingRename& pending = GetGameState().m_identity.pendingRename;
    EXPECT_EQ(pending.charId, 150007u);
    EXPECT_STREQ(pending.name.data(), "Wrenna Dale");
}

TEST_F(UIChangeNameWndTest, NoToTheQuestionOrARefusedNameKeepsTheWindowAndSendsNothing) {
    struct Case {
        std::string typed;
        int answer;
        size_t boxes;
        std::string left;  // the edit's text afterwards
    };
    // A "no" and a short name each show one box and keep the text. 24 letters show one box and
    // empty the edit, and the bracketed prefix shows none and keeps the text. The answer 172 in
    // the refused cases only closes the notice.
    const Case cases[] = {
        {"Wrenna Dale", 173, 1, "Wrenna Dale"},
        {"Ash", 172, 1, "Ash"},
        {std::string(24, 'q'), 172, 1, ""},
        {"[GMWrenna", 172, 0, "[GMWrenna"},
    };
    for (const Case& c : cases) {
        // The fixture is shared by all four cases, so boxes left from the case before would spoil
        // the count.
        boxes.clear();
        answer = c.answer;
        const auto record = Record(150008, "Tamsin");
        Play([&] {
            UIChangeNameWnd* w = OpenWith(record);
            ASSERT_NE(w, nullptr);
            w->nameEdit->SetText(c.typed.c_str());
            // Message 6 with a button's id is that button's click, so this case goes through OK
            // where the test above uses Enter.
            w->SendMsg(nullptr, 6, UIChangeNameWnd::kOkId);
            Frame();
            // Comparing with w, not just with null, shows that the very same window stayed open.
            ASSERT_EQ(UIWindowMgr::GetInstance().GetWindow(UIChangeNameWnd::kWindowId), w) << c.typed;
            EXPECT_EQ(boxes.size(), c.boxes) << c.typed;
            EXPECT_EQ(w->nameEdit->GetText(), c.left) << c.typed;
            w->SendMsg(nullptr, 6, UIChangeNameWnd::kCancelId);
            Frame();
            EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(UIChangeNameWnd::kWindowId), nullptr) << "cancel closes";
        });
        // Checked after cancel as well, so neither the refusal nor the closing may leave a rename
        // behind.
        EXPECT_EQ(GetGameState().m_identity.pendingRename.charId, 0u) << c.typed;
    }
}

}  // namespace rename_test
