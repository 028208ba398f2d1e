/*
 * Checks how chat text with embedded tags is read and rewritten: navigation links become visible
 * names and coordinates, message references become table texts, and item links are refused when
 * the player does not hold the item. The tag tests share one CTagMgr singleton, created before a
 * test and destroyed after it, over tables that the base fixture installs once for the suite.
 * FormatMessagePiece needs neither and is tested alone. Item ids are also compared with
 * DecodeItemLink, so that sender and receiver read the same item from a link.
 */
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/MessageFormat.h"
#include "ui/controls/text/ItemLink.h"

#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/text/ControlsTextFixture.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

class CTagMgrTest : public tal::test::ControlsTextFixture {
protected:
    // CreateInstance returns false while an instance exists, so the assertion also catches one
    // left over from an earlier test.
    void SetUp() override { ASSERT_TRUE(CTagMgr::CreateInstance()); }
    void TearDown() override { CTagMgr::DestroyInstance(); }
    CTagMgr& tags() { return *CTagMgr::GetInstance(); }
};

// Replaces the first occurrence only and returns the text unchanged if there is none, so an
// expected value follows whatever text the message table returns.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST_F(CTagMgrTest, OneInstanceAtATime) {
    EXPECT_FALSE(CTagMgr::CreateInstance());
    CTagMgr::DestroyInstance();
    EXPECT_EQ(CTagMgr::GetInstance(), nullptr);
    EXPECT_TRUE(CTagMgr::CreateInstance());
}

TEST_F(CTagMgrTest, FindsLinkTags) {
    EXPECT_TRUE(tags().HasLinkTag("a </ITEML> b"));
    EXPECT_TRUE(tags().HasLinkTag("<NAVIL>"));
    EXPECT_FALSE(tags().HasLinkTag("<ITEM> <NAVI> <URL>"));
}

// The four characters before the closing tag are two base-62 coordinates with digits in the order
// 0-9, a-z, A-Z: 96 is 9 * 62 + 6 = 564. g8 is 16 * 62 + 8 = 1000, and a link to 1000,1000 shows
// the name alone. Only the first link in a line is converted, as the a0505 case shows.
TEST_F(CTagMgrTest, ConvertsNavigationLinks) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"go <NAVIL>ferrow9696</NAVIL> now", "go <ferrow 564,564> now"},
        {"<NAVIL>ferrowg8g8</NAVIL>!", "<ferrow>!"},
        {"<NAVIL>a0505</NAVIL> <NAVIL>b1010</NAVIL>", "<a 5,5> <NAVIL>b1010</NAVIL>"},
        {"plain words", "plain words"},
        // An unclosed link keeps the line.
        {"look <NAVIL>ferrow9696", "look <NAVIL>ferrow9696"},
        // No room for coordinates before the closing tag.
        {"<NAVIL></NAVIL>", "< 0,0>"},
        {"ab</NAVIL><NAVIL>", "ab</NAVIL><NAVIL>"},
        {"<NAVIL>ab</NAVIL>", "< 0,0>"},
    };
    for (const auto& c : cases) EXPECT_EQ(tags().ConvertNaviLink(c.text), c.shown) << c.text;
    EXPECT_EQ(tags().FormatNaviLink("<NAVIL>ferrow9696</NAVIL>", false), "ferrow 564,564");
    EXPECT_EQ(tags().ExtractNaviLink("x <NAVIL>a0505</NAVIL> y"), "<NAVIL>a0505</NAVIL>");
    EXPECT_EQ(tags().ExtractNaviLink("x <NAVIL>a05"), "<NAVIL>a05");
    EXPECT_EQ(tags().EncodeBase62(5), "05");
    EXPECT_EQ(tags().EncodeBase62(62), "10");
}

TEST_F(CTagMgrTest, BoundsTheVisibleFormOfLongNames) {
    const std::string link = "<NAVIL>" + std::string(5000, 'q') + "9696</NAVIL>";
    const std::string shown = tags().FormatNaviLink(link, true);
    EXPECT_EQ(shown.size(), CTagMgr::kNaviTextMax);
    EXPECT_EQ(shown.front(), '<');
    EXPECT_EQ(shown.back(), '>');
}

// The number picks the message and the comma-separated arguments fill it in order; an argument can
// itself name a message, as MsgStr(2001) does. A last reference without its closing tag keeps the
// whole line as it was, including the complete reference before it.
TEST_F(CTagMgrTest, ExpandsMessageReferences) {
    const std::string loggedIn = MsgStr(1041);  // one %s
    const std::string count = MsgStr(713);      // one %d
    const std::string both = MsgStr(153);       // %s then %d
    const struct {
        std::string text;
        std::string expanded;
    } cases[] = {
        {"<MSG>2000</MSG>", MsgStr(2000)},
        {"[<MSG>1041,Orla</MSG>]", "[" + Replace(loggedIn, "%s", "Orla") + "]"},
        {"<MSG>1041,MsgStr(2001)</MSG>", Replace(loggedIn, "%s", MsgStr(2001))},
        {"<MSG>713,42</MSG>", Replace(count, "%d", "42")},
        {"<MSG>153,Orla,7</MSG>", Replace(Replace(both, "%s", "Orla"), "%d", "7")},
        {"<MSG>153,Orla</MSG>", Replace(both, "%s", "Orla")},
        {"<MSG>2000</MSG> and <MSG>2001</MSG>", MsgStr(2000) + " and " + MsgStr(2001)},
        {"<MSG>2000</MSG> and <MSG>2001", "<MSG>2000</MSG> and <MSG>2001"},
        {"<MSG>5000</MSG>", MsgStr(5000)},
        {"no reference", "no reference"},
    };
    for (const auto& c : cases) EXPECT_EQ(tags().ExpandMsgTags(c.text), c.expanded) << c.text;
}

TEST_F(CTagMgrTest, ArgumentsThatBringFormatsDoNotReachPrintf) {
    // An argument carrying its own directives is only text; a later argument
    // fills the first "%" it finds, as before, but through the bounded formatter.
    const std::string hostile[] = {
        "<MSG>1041,%n%n%n%n,%99999d,%*d</MSG>",
        "<MSG>1041,%s%s%s%s%s%s,%s,%s,%s,%s</MSG>",
        "<MSG>713,99999999999999999999</MSG>",
        "<MSG>1041,<MSG>1041,x</MSG></MSG>",
    };
    for (const std::string& text : hostile) {
        const std::string out = tags().ExpandMsgTags(text);
        EXPECT_LT(out.size(), 2000u) << text;
    }
    // The argument has more digits than an int can hold, so the expected text uses the largest
    // 32-bit value instead.
    EXPECT_EQ(tags().ExpandMsgTags("<MSG>713,99999999999999999999</MSG>"), Replace(MsgStr(713), "%d", "2147483647"));
}

TEST_F(CTagMgrTest, SelfReferencesEnd) {
    // However many references a text brings, the expansion stops after a bound.
    std::string text;
    for (int i = 0; i < 500; ++i) text += "<MSG>2000</MSG>";
    const std::string out = tags().ExpandMsgTags(text);
    // rfind with position 0 tests for a prefix: the expansion did start, and the tag found below
    // shows that it stopped early.
    EXPECT_EQ(out.rfind(MsgStr(2000), 0), 0u);
    EXPECT_NE(out.find("<MSG>"), std::string::npos);
}

TEST(MessageFormatTest, FormatsWithinBounds) {
    // The directive decides how the argument is read: %d and %.2f turn it into a number, %.3s cuts
    // it. A directive that is not accepted, such as %u or a width given by *, makes the whole
    // result empty, including the plain text before it. In the last row %% is an escaped percent
    // sign, so no directive is left and the argument goes unused.
    const struct {
        const char* head;
        const char* argument;
        const char* out;
    } cases[] = {
        {"a %s", "word", "a word"},
        {"n=%d", "42", "n=42"},
        {"n=%5d", "42", "n=   42"},
        {"n=%-4d", "7", "n=7   "},
        {"n=%05d", "-42", "n=-0042"},
        {"%.2f", "3.14159", "3.14"},
        {"50%% %d", "5", "50% 5"},
        {"%.3s", "abcdef", "abc"},
        {"x %u", "5", ""},
        {"x %*d", "5", ""},
        {"%% d", "5", "% d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMessagePiece(c.head, c.argument, 163), c.out) << c.head;
    }
    EXPECT_EQ(FormatMessagePiece("%99999d", "1", 163).size(), 163u);
    EXPECT_EQ(FormatMessagePiece("%999999999999999999999s", "x", 163).size(), 163u);
    EXPECT_LE(FormatMessagePiece("%.99999f", "1e308", 163).size(), 163u);
}

TEST_F(CTagMgrTest, SplitsArgumentsAndStripsTheMarker) {
    std::vector<std::string> parts;
    tags().SplitArguments("a,,b,", parts);
    // An empty argument between two commas is kept, but a trailing comma adds none.
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "", "b"}));
    const auto [found, text] = tags().StripNrTag("x<NR>y<NR>z");
    // The first value says whether a marker was found, not how many there are: the text holds two,
    // and only the first is removed.
    EXPECT_EQ(found, 1);
    EXPECT_EQ(text, "xy<NR>z");
    EXPECT_EQ(tags().StripNrTag("plain").first, 0);
}

TEST_F(CTagMgrTest, ReadsTheItemIdOfAPayload) {
    // The id starts after six leading characters and ends at the next marker: 85 is 8 * 62 + 5 =
    // 501. Five characters are too few, and a marker right where the id should start leaves no
    // digits; both give -1.
    EXPECT_EQ(tags().ItemIdFromLink("00000085&00)00"), 501);
    EXPECT_EQ(tags().ItemIdFromLink("00000085"), 501);
    EXPECT_EQ(tags().ItemIdFromLink("00000"), -1);
    EXPECT_EQ(tags().ItemIdFromLink("000000&&&&"), -1);
    // The sender judges the id every receiver's decoder reads: bytes that are
    // neither digits nor markers are passed over without ending the number.
    const std::string payloads[] = {
        "000000j n&00)00)00", "000000j\x80n&00)00", "000000\x7Fj\x01n&00",
        "0000008 5",          "000000 85 ",          "00000085&00)00",      "000000j\xFFn",
    };
    for (const std::string& payload : payloads) {
        ItemLinkTable table;
        DecodeItemLink(payload, table);
        EXPECT_EQ(tags().ItemIdFromLink(payload), table.entries[2]) << payload;
    }
    EXPECT_EQ(tags().ItemIdFromLink("000000j n&00)00)00"), 1201);
    size_t pos = 0;
    std::string payload = "stale";
    // A closing tag ahead of the opening one still counts as a link, with an empty payload that
    // replaces the stale text. pos carries the progress, so the second call finds nothing more.
    EXPECT_TRUE(tags().NextItemLink("</ITEML><ITEML>x", pos, payload));
    EXPECT_EQ(payload, "");
    EXPECT_FALSE(tags().NextItemLink("</ITEML><ITEML>x", pos, payload));
}

// One link to an item that is neither in the inventory nor in the cart refuses the whole text, and
// a single chat line tells the player. An empty payload names no held item, so it is refused even
// beside a valid flask link.
TEST_F(CTagMgrTest, RefusesLinksToItemsThePlayerDoesNotHold) {
    const std::string flask = "<ITEML>00000085&00)00</ITEML>";  // item 501
    const std::string knife = "<ITEML>000000jn&00</ITEML>";     // item 1201
    enum Where { kNowhere, kInventory, kCart };
    const struct {
        std::string text;
        Where flaskAt;
        bool refused;
    } cases[] = {
        {"look " + flask, kInventory, false},
        {"look " + flask, kCart, false},
        {"look " + flask, kNowhere, true},
        {flask + " and " + knife, kInventory, true},
        {"</ITEML><ITEML>" + flask, kInventory, true},
        {"no link here", kNowhere, false},
    };
    CGameState& state = GetGameState();
    for (const auto& c : cases) {
        // The window manager and the game state outlive a pass of the loop, so chat lines or items
        // from the case before would spoil the counts.
        UIWindowMgr::ResetInstance();
        state.ClearInventory();
        state.ClearCartList();
        ItemInfo item;
        item.index = 3, item.count = 1, item.identified = 1;
        item.SetItemId(501);
        if (c.flaskAt == kInventory) state.AddInventoryItem(item, false);
        if (c.flaskAt == kCart) state.AddCartItem(item);
        EXPECT_EQ(tags().HasForeignItemLink(c.text), c.refused) << c.text;
        const auto lines = UIWindowMgr::GetInstance().PendingChatLines();
        ASSERT_EQ(lines.size(), c.refused ? 1u : 0u) << c.text;
        if (c.refused) {
            EXPECT_EQ(lines[0].text, MsgStr(3725));
            EXPECT_EQ(lines[0].colour, 0x0000FFu);
        }
    }
    state.ClearInventory();
    state.ClearCartList();
    UIWindowMgr::ResetInstance();
}

}  // namespace
