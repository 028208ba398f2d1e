/*
 * Checks how CRmaRes turns an action script into tables of actions, frames and models, which
 * mistakes it reports in a box and which it passes over in silence. The fixture writes a script
 * below data/ in a temporary directory and loads it by its name relative to that folder, while
 * message boxes are captured for comparison. The tests load into objects of their own, except the
 * last, which goes through CResMgr, where the extension picks the class.
 */
#include "resource/CRmaRes.h"

#include "resource/CResMgr.h"
#include "resource/ResourceFacts.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Expected box text, held as byte escapes so that the comparison does not depend on the encoding
// of this source. A hex escape takes in every hex digit that follows, so no digit or letter a to f
// may directly follow one.
const std::string kDuplicate = "\xc1\xdf\xba\xb9\xb5\xc7\xb4\xc2 \xbe\xd7\xbc\xc7\xc0\xcc \xc0\xd6\xc0\xbd";

class RmaTest : public ::testing::Test {
protected:
    bool LoadText(CRmaRes& rma, const std::string& text, const std::string& name = "t.rma") {
        dir.Write("data/" + name, text);
        return rma.Load(name.c_str());
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
};

TEST_F(RmaTest, ActionsGrowAndTakeTheLastModel) {
    CRmaRes rma;
    ASSERT_TRUE(LoadText(rma, "#rsxname one.rsx\n#action 3 4 0 10 0 1 2\n"));
    ASSERT_EQ(rma.actions.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        // Action 3 makes the table grow to four entries, so 0 to 2 exist without a definition.
        // They show it by -1 as first value, second value and first frame.
        EXPECT_FALSE(rma.HasAction(i));
        EXPECT_EQ(rma.GetFirstValue(i), -1);
        EXPECT_EQ(rma.GetSecondValue(i), -1);
        EXPECT_EQ(rma.GetThirdValue(i), 4);
        EXPECT_EQ(rma.GetFirstFrame(i), -1);
    }
    EXPECT_TRUE(rma.HasAction(3));
    EXPECT_EQ(rma.actions[3].thirdValue, 4);
    EXPECT_EQ(rma.actions[3].firstValue, 0);
    EXPECT_EQ(rma.actions[3].secondValue, 10);
    EXPECT_EQ(rma.actions[3].frames, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(rma.actionModel, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(rma.GetModelName(3), "one.rsx");
    EXPECT_TRUE(rma.HasFrame(3, 2));
    EXPECT_FALSE(rma.HasFrame(3, 3));
    EXPECT_EQ(rma.GetFirstFrame(3), 0);
    EXPECT_TRUE(notices.boxes.empty());
}

TEST_F(RmaTest, KeywordsCommentsAndNumbers) {
    CRmaRes rma;
    ASSERT_TRUE(LoadText(rma,
                         "// a comment line\r\n"
                         "\r\n"
                         "   \t  \r\n"
                         "#action 1 2 3 4 5x 0x9 -6\r\n"
                         "#rsxname a.rsx // model a\r\n"
                         "#rsxname b.rsx\r\n"
                         "#action 0 1 1 1\r\n"
                         "#interiorzoom 2.5\r\n"
                         "#interioroffsetx -7\r\n"
                         "#interioroffsety abc\r\n"
                         "#interiorframes 3 9\r\n"
                         "#shadowzoom 0.5\r\n"));
    EXPECT_TRUE(notices.boxes.empty());
    EXPECT_EQ(rma.actionModel, (std::vector<int32_t>{1, -1}));  // action 1 came before any model
    EXPECT_EQ(rma.GetModelName(0), "b.rsx");
    EXPECT_EQ(rma.GetModelName(1), "");
    EXPECT_EQ(rma.GetModelName(2), "");
    EXPECT_EQ(rma.GetModelName(-1), "");
    // 5x reads as 5, 0x9 stops at the x and gives 0, and -6 keeps its sign.
    EXPECT_EQ(rma.actions[1].frames, (std::vector<int32_t>{5, 0, -6}));  // leading digits only
    EXPECT_FLOAT_EQ(rma.interiorZoom, 2.5f);
    EXPECT_EQ(rma.interiorOffsetX, -7);
    EXPECT_EQ(rma.interiorOffsetY, 0);
    EXPECT_EQ(rma.interiorFrames[0], 3);
    EXPECT_EQ(rma.interiorFrames[1], 9);
    EXPECT_FLOAT_EQ(rma.shadowZoom, 0.5f);

    rma.Reset();
    EXPECT_TRUE(rma.actions.empty() && rma.modelNames.empty() && rma.actionModel.empty());
    EXPECT_FLOAT_EQ(rma.interiorZoom, 2.5f);  // the interior settings stay
}

TEST_F(RmaTest, MessagesOncePerLoad) {
    // A zero byte ends the script.
    static const char kCutByZero[] = "#action 1 1 1 1\0#action 5 1 1 1\n";
    struct Case {
        // A std::string, because the last case holds a zero byte that a plain C string would end
        // at. Its two actions show that #action 5 behind that byte was not reached.
        std::string text;
        std::vector<std::string> boxes;
        size_t actions;
    };
    // Three unknown keywords, or three definitions of action 0, still show a single box. Keywords
    // are case-sensitive, so #INTERIORZOOM counts as unknown. The last column is the highest
    // accepted action number plus one: #action 2 alone gives 3.
    const Case cases[] = {
        {"#INTERIORZOOM 2\n", {"Syntax Error in Rma"}, 0},
        {"#bogus\n#other 1\n#third\n", {"Syntax Error in Rma"}, 0},
        {"#action 0 1 2 3 7\n#action 0 1 5 3 8\n#action 0 1 6 3\n", {kDuplicate}, 1},
        {"#action 0\n", {}, 1},                 // missing words read as 0
        {"#action -1 1 1 1\n", {}, 0},          // refused action numbers
        {"#action 65536 1 1 1\n", {}, 0},
        {"#action 99999999999 1 1 1\n", {}, 0},
        {"#rsxname\n#action 2 1 1 1\n", {}, 3},
        {"", {}, 0},
        {std::string(kCutByZero, sizeof kCutByZero - 1), {}, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        notices.boxes.clear();
        CRmaRes rma;
        EXPECT_TRUE(LoadText(rma, c.text, "m" + std::to_string(n++) + ".rma"));
        EXPECT_EQ(notices.boxes, c.boxes);
        EXPECT_EQ(rma.actions.size(), c.actions);
    }
    CRmaRes twice;
    ASSERT_TRUE(LoadText(twice, "#action 0 1 2 3 7\n#action 0 1 5 3 8\n"));
    EXPECT_EQ(twice.GetFirstValue(0), 5);  // the later definition wins
    EXPECT_EQ(twice.actions[0].frames, std::vector<int32_t>{8});
    CRmaRes empty;
    ASSERT_TRUE(LoadText(empty, "#action 0\n"));
    EXPECT_EQ(empty.GetThirdValue(0), 0);
    EXPECT_EQ(empty.GetFirstValue(0), 0);
}

TEST_F(RmaTest, GarbageAndMissingFiles) {
    std::string garbage;
    for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    garbage += std::string(3000, 'x');  // a line longer than 1,023 characters
    CRmaRes rma;
    EXPECT_TRUE(LoadText(rma, garbage, "garbage.rma"));
    // At most one box for each of the two messages, unknown keyword and repeated action, whatever
    // the bytes are.
    EXPECT_LE(notices.boxes.size(), 2u);
    CRmaRes none;
    // A missing script counts as a successful load without actions, unlike a missing sprite, for
    // which CSprRes::Load returns false.
    EXPECT_TRUE(none.Load("model\\none.rma"));
    EXPECT_TRUE(none.actions.empty());
}

TEST_F(RmaTest, ResourceManagerCreatesScriptsByExtension) {
    dir.Write("data/model/door.rma", std::string("#rsxname d.rsx\n#action 1 4 0 10 2\n#shadowzoom 2\n"));
    CResMgr& resources = CResMgr::GetInstance();
    auto* rma = dynamic_cast<CRmaRes*>(resources.Get("DOOR.rma"));
    ASSERT_NE(rma, nullptr);
    // Two actions but one defined, because #action 1 also creates entry 0. The interior zoom is 1
    // when the script does not set it.
    EXPECT_EQ(tal::DescribeResource(*rma),
              "action script models=1 actions=2 defined=1 frames=1 interior=1,0,0,0,0 shadow=2");
    // Clone gives a new, empty script of the same class and not a copy of the loaded one. The
    // caller owns it.
    std::unique_ptr<CRes> clone(rma->Clone());
    EXPECT_TRUE(static_cast<CRmaRes&>(*clone).actions.empty());
    // rma belongs to the manager and must not be used after this call.
    resources.UnloadAll();
}

}  // namespace
