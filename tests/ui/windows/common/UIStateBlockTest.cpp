// The UI-state block through the window manager with the common windows
// registered: every recorded window's state comes back as it was, and a
// window without state gets an empty record and no message 123.
#include "support/UIHarness.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIReplayRecords.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/WindowStateRecords.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <vector>

namespace state_block_test {

using Bytes = std::vector<uint8_t>;

// The recorded windows of the state record table.
constexpr int kRecordedIds[] = {16, 17, 25, 31, 32, 35, 39, 70, 105, 109, 110, 119};
// A recorded id that the common windows leave to another family.
constexpr int kStatelessId = 41;

class StatelessWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        if (msg == 123) ++stateMessages;
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    int stateMessages = 0;
};

class UIStateBlockTest : public tal::test::UIHarnessTest {
protected:
    UIStateBlockTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterCommonWindows();
        UIWindowMgr::RegisterWindowClass(kStatelessId, [] { return static_cast<UIWindow*>(new StatelessWnd); });
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
};

TEST_F(UIStateBlockTest, EveryRecordedWindowComesBackWithTheStateItWrote) {
    std::map<int, Bytes> before;
    for (int id : kRecordedIds) {
        UIWindow* window = Mgr().MakeWindow(id);
        ASSERT_NE(window, nullptr) << id;
        before[id] = window->GetStateData();
    }
    ASSERT_NE(Mgr().MakeWindow(kStatelessId), nullptr);
    const Bytes block = Mgr().MakeUIStateRecords();

    // The block holds one record per window, its payload the window's state bytes.
    std::map<int, Bytes> recorded;
    const int read = tal::ui::ReadUIStateRecords(block, [&](int id, std::span<const uint8_t> state) {
        recorded[id] = Bytes(state.begin(), state.end());
    });
    EXPECT_EQ(read, static_cast<int>(block.size()));
    for (int id : kRecordedIds) EXPECT_EQ(recorded[id], before[id]) << id;
    ASSERT_TRUE(recorded.count(kStatelessId));
    EXPECT_TRUE(recorded[kStatelessId].empty());

    UIWindowMgr::ResetInstance();
    Mgr().SetScreenSize(640, 480);
    EXPECT_EQ(Mgr().ReadUIStateRecords(block), static_cast<int>(block.size()));
    for (int id : kRecordedIds) {
        UIWindow* window = Mgr().GetWindow(id);
        ASSERT_NE(window, nullptr) << id;
        EXPECT_EQ(window->GetStateData(), before[id]) << id;
    }
    auto* stateless = dynamic_cast<StatelessWnd*>(Mgr().GetWindow(kStatelessId));
    ASSERT_NE(stateless, nullptr);
    EXPECT_EQ(stateless->stateMessages, 0) << "an empty record sends no message 123";
}

TEST_F(UIStateBlockTest, ADamagedBlockMakesNoWindowAndTextsOverTheBufferAreCut) {
    // A record length running past the block refuses the whole block.
    Bytes block = tal::ui::MakeUIStateRecords({{kStatelessId, {1, 2, 3}}});
    Bytes damaged = block;
    damaged[6 + 2] = 0x10;  // the window record's length: 16 bytes, 3 there
    EXPECT_EQ(Mgr().ReadUIStateRecords(damaged), -1);
    EXPECT_EQ(Mgr().WindowCount(), 0u);
    EXPECT_EQ(Mgr().ReadUIStateRecords(Bytes{}), -1);
    EXPECT_EQ(Mgr().ReadUIStateRecords(Bytes{0x20, 0x4E, 0, 0}), -1) << "shorter than a record";

    // Nested in a window record, a 300-byte text reaches the window cut to 259.
    tal::ui::WindowStateWriter writer(21750);
    writer.Text(21752, std::string(300, 'n'));
    const Bytes state = writer.Finish();
    block = tal::ui::MakeUIStateRecords({{35, state}});
    std::vector<std::string> texts;
    tal::ui::ReadUIStateRecords(block, [&](int, std::span<const uint8_t> payload) {
        tal::ui::WalkWindowState(payload, 21750, [&](const tal::ui::StateRecord& r) { texts.push_back(r.Text()); });
    });
    EXPECT_EQ(texts, std::vector<std::string>{std::string(259, 'n')});
}

}  // namespace state_block_test
