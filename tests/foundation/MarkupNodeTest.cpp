/*
 * Parses small texts with MarkupDocument and checks the tree, the text content, the byte spans and
 * the behaviour on damaged input. The table tests print a finished tree through Shape, or go down
 * to one node with Walk and read its text. Later tests cover sibling lookup, parsing again into
 * the same document, FreeChildren, and ParseElement used without a document. The last test
 * compares no results: it feeds cut, noisy and very deep texts through ParseExact, reads the tree
 * back with Exercise, and passes if nothing crashes or reads outside its memory.
 */
#include "foundation/MarkupNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The tree as text: children in parentheses; an empty element is marked '/',
// one whose closing tag never came '!'.
std::string Shape(const MarkupNode& node) {
    // Each level of recursion builds its own string, so a comma goes between siblings but not
    // after an opening parenthesis. For <a><b>1</b><b>2</b></a> the inner call returns "b,b" and
    // the outer one makes "a(b,b)".
    std::string out;
    for (const MarkupNode* c = node.FirstChild(); c; c = c->NextSibling()) {
        if (!out.empty()) out += ',';
        out += c->Name();
        // Begin must be tested first: an empty element has neither pointer, so testing End first
        // would mark it '!' as if its closing tag had not come.
        if (!c->Begin())
            out += '/';
        else if (!c->End())
            out += '!';
        if (c->FirstChild()) out += '(' + Shape(*c) + ')';
    }
    return out;
}

// Takes the first child with each name in turn. An empty path gives the root itself, which the
// table uses to read the document's own text; a name that is not found gives null.
const MarkupNode* Walk(const MarkupNode& root, const std::vector<std::string>& path) {
    const MarkupNode* node = &root;
    for (const std::string& name : path) {
        node = node->FindChild(name);
        if (!node) return nullptr;
    }
    return node;
}

// Readable test names: the document with characters that trouble test
// listings replaced.
std::string Label(const char* text) {
    std::string out;
    // Spaces and control characters are not above ' ', so they become '_'. So do bytes from 0x80
    // up, whether char is signed (negative) or unsigned (above 0x7F).
    for (const char* p = text; *p; ++p)
        out += (*p > ' ' && *p < 0x7F && !std::strchr(";\"\\[]#$", *p)) ? *p : '_';
    return out.empty() ? "empty" : out;
}

// In this table found is false exactly where shape is empty: it tells whether an element got into
// the tree, not whether the text was well formed. <a><b></a></b> leaves a open and still counts as
// found.
struct ShapeCase {
    const char* text;
    bool found;
    const char* shape;
};

// GoogleTest finds this by argument type. Without it a parameter would be printed as raw bytes,
// pointer values included, which can differ between runs.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << Label(c.text); }

class MarkupShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MarkupShape, BuildsTheTree) {
    const ShapeCase& c = GetParam();
    MarkupDocument doc;
    EXPECT_EQ(doc.Parse(std::string_view(c.text)), c.found);
    EXPECT_EQ(Shape(doc), c.shape);
}

// In &<a/>;<b/> the skip runs from '&' to the first ';', so the a element inside it is lost and
// only b remains. Inside registrationweb an '&' is plain text, so the c element after a&b is still
// found.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupShape,
    ::testing::Values(
        ShapeCase{"", false, ""},
        ShapeCase{"just text", false, ""},
        ShapeCase{"<a><b>1</b><b>2</b></a>", true, "a(b,b)"},
        ShapeCase{"<a><b><c>deep</c></b></a><d></d>", true, "a(b(c)),d"},
        ShapeCase{"<a/>", true, "a/"},
        ShapeCase{"<a\tx/><b / >", true, "a/,b!"},  // "<b / >": the byte before '>' is a space
        ShapeCase{"<a k=v>t</a>", true, "a"},
        ShapeCase{"<?xml version=\"1.0\"?>\n<a></a>", true, "a"},
        ShapeCase{"<!-- note --><a/>", true, "a/"},
        ShapeCase{"<!-- x > <b/> --><a/>", true, "a/"},  // a comment ends at its "-->"
        ShapeCase{"<!----><!-- -- --><a/>", true, "a/"},
        ShapeCase{"<!-- never closed <a/>", false, ""},
        ShapeCase{"<![CDATA[<b/>]]><a/>", true, "a/"},
        ShapeCase{"<a><![CDATA[</a><b>]]></a><c/>", true, "a,c/"},
        ShapeCase{"<a><![CDATA[never closed</a>", true, "a!"},
        ShapeCase{"<?pi a > <b/> ?><a/>", true, "a/"},  // an instruction ends at its "?>"
        ShapeCase{"<!DOCTYPE x><a/>", true, "a/"},
        ShapeCase{"<a>x</c>y</a>", true, "a"},               // a stray closing tag is ignored
        ShapeCase{"<a><b></a></b>", true, "a!(b)"},          // only the innermost open name closes
        ShapeCase{"<a><b/>t<c>1</c></a>", true, "a(b/,c)"},
        ShapeCase{"&<a/>;<b/>", true, "b/"},  // an entity is passed over up to its ';'
        ShapeCase{"<x>a&b<c/>;</x>", true, "x"},
        ShapeCase{"<registrationweb>a&b<c/></registrationweb>", true, "registrationweb(c/)"},
        ShapeCase{"</XMLDocument><a/>", false, ""}));  // the root's own closing tag ends the parse

struct TextCase {
    const char* text;
    std::vector<std::string> path;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << Label(c.text); }

class MarkupText : public ::testing::TestWithParam<TextCase> {};

TEST_P(MarkupText, ReadsTheContent) {
    const TextCase& c = GetParam();
    MarkupDocument doc;
    doc.Parse(std::string_view(c.text));
    const MarkupNode* node = Walk(doc, c.path);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetText(), c.expected);
    EXPECT_EQ(node->GetText(), c.expected);  // second read answers from the cache
}

// The numeric references give decimal 60 '<', hex 3E '>' and hex 26 '&'. Unknown ones vanish up to
// their ';', as in p&amb;q giving pq, while registrationweb is not decoded at all. CR and LF are
// dropped, in CDATA too, but spaces and tabs stay. In <a k=v>t</a> the text begins one byte past
// the name, so the attribute is part of it.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupText,
    ::testing::Values(
        TextCase{"<a><b>1</b><b>2</b></a>", {"a", "b"}, "1"},
        TextCase{"<a>x&lt;y&amp;z</a>", {"a"}, "x<y&z"},
        TextCase{"<a>&gt;&lt;</a>", {"a"}, "><"},
        TextCase{"<a>&quot;&apos;</a>", {"a"}, "\"'"},
        TextCase{"<a>p&#60;q&#x3E;r&#X26;</a>", {"a"}, "p<q>r&"},
        TextCase{"<a>&ltx;&#233;&#0;&#;&#x;&#xZ;&#99999999999;&nbsp;.</a>", {"a"}, "."},  // nothing else decodes
        TextCase{"<a>p&amb;q</a>", {"a"}, "pq"},  // "am" must be followed by 'p'
        TextCase{"<registrationweb>a&b=c</registrationweb>", {"registrationweb"}, "a&b=c"},
        TextCase{"<r><registrationweb>http://h/?x=1&y=2&amp;</registrationweb></r>",
                 {"r", "registrationweb"}, "http://h/?x=1&y=2&amp;"},
        TextCase{"<a>l1\r\nl2\n</a>", {"a"}, "l1l2"},
        TextCase{"<a> s\tp </a>", {"a"}, " s\tp "},
        TextCase{"<a k=v>t</a>", {"a"}, "k=v>t"},
        TextCase{"<a>x<b>inner</b>y</a>", {"a"}, "xy"},
        TextCase{"<a>x<b>1</b><c>2</c>y</a>", {"a"}, "xy"},
        TextCase{"<a>x<b/>y</a>", {"a"}, "x"},  // an empty child has no span to pass over
        TextCase{"<a>x<!-- c -->y</a>", {"a"}, "xy"},
        TextCase{"<a>1<!-- <b>2</b> -->3<?pi > ?>4</a>", {"a"}, "134"},
        TextCase{"<a>x<![CDATA[&lt;<b>\r\n]]>y</a>", {"a"}, "x&lt;<b>y"},
        TextCase{"<a><![CDATA[]]></a>", {"a"}, ""},
        TextCase{"<a/>", {"a"}, ""},
        TextCase{"<a>never closed", {"a"}, ""},
        TextCase{"<A>x</A><B>y</B>", {}, "x"},
        TextCase{"<A><B>x</B>y</A>", {}, "y"}));  // the document's text starts inside its first element

TEST(Markup, FindChildAndFindNextWalkSiblings) {
    MarkupDocument doc;
    ASSERT_TRUE(doc.Parse(std::string_view("<a><c/><b>1</b><c/><b>2</b></a>")));
    const MarkupNode* a = doc.FindChild("a");
    ASSERT_NE(a, nullptr);
    const MarkupNode* b1 = a->FindChild("b");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->GetText(), "1");
    const MarkupNode* b2 = b1->FindNext("b");
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->GetText(), "2");
    EXPECT_EQ(b2->FindNext("b"), nullptr);
    EXPECT_EQ(a->FindChild("B"), nullptr);  // names compare exactly
    EXPECT_EQ(a->FindChild("bb"), nullptr);
    EXPECT_EQ(b2->FindChild("x"), nullptr);
}

TEST(Markup, ReadsAConfigurationFile) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
        "<clientinfo>\r\n"
        "\t<servicetype>korea</servicetype>\r\n"
        "\t<connection>\r\n"
        "\t\t<display>Test server</display>\r\n"
        "\t\t<address>127.0.0.1</address>\r\n"
        "\t\t<port>6900</port>\r\n"
        "\t\t<registrationweb>http://example.test/join?a=1&b=2</registrationweb>\r\n"
        "\t\t<aid>\r\n\t\t\t<admin>2000001</admin>\r\n\t\t\t<admin>2000002</admin>\r\n\t\t</aid>\r\n"
        "\t</connection>\r\n"
        "\t<connection><address>10.0.0.2</address></connection>\r\n"
        "</clientinfo>\r\n";
    const std::string original = text;
    MarkupDocument doc;
    ASSERT_TRUE(doc.Parse(text));
    EXPECT_EQ(text, original);  // the caller's bytes are left alone
    EXPECT_EQ(doc.Name(), "XMLDocument");

    const MarkupNode* info = doc.FindChild("clientinfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FindChild("servicetype")->GetText(), "korea");
    const MarkupNode* conn = info->FindChild("connection");
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->FindChild("display")->GetText(), "Test server");
    EXPECT_EQ(conn->FindChild("port")->GetText(), "6900");
    EXPECT_EQ(conn->FindChild("registrationweb")->GetText(), "http://example.test/join?a=1&b=2");
    std::vector<std::string> admins;
    for (const MarkupNode* n = conn->FindChild("aid")->FindChild("admin"); n; n = n->FindNext("admin"))
        admins.push_back(n->GetText());
    EXPECT_EQ(admins, (std::vector<std::string>{"2000001", "2000002"}));
    const MarkupNode* second = conn->FindNext("connection");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FindChild("address")->GetText(), "10.0.0.2");
    EXPECT_EQ(second->FindNext("connection"), nullptr);
}

TEST(Markup, ParsingAgainReplacesTreeAndText) {
    MarkupDocument doc;
    ASSERT_TRUE(doc.Parse(std::string_view("<a>1</a>")));
    EXPECT_EQ(doc.GetText(), "1");
    ASSERT_TRUE(doc.Parse(std::string_view("<b>2</b>")));
    EXPECT_EQ(Shape(doc), "b");
    EXPECT_EQ(doc.GetText(), "2");
    // A parse that finds no element still throws the earlier tree away.
    EXPECT_FALSE(doc.Parse(std::string_view("none")));
    EXPECT_EQ(Shape(doc), "");
    // Text that lies in the document's own copy is read before the copy goes.
    ASSERT_TRUE(doc.Parse(std::string_view("<c>3</c>")));
    const std::string own(doc.Begin(), doc.End());
    EXPECT_TRUE(doc.Parse(doc.Begin(), doc.End()));
    EXPECT_EQ(std::string(doc.Begin(), doc.End()), own);

    doc.Clear();
    EXPECT_EQ(doc.FirstChild(), nullptr);
    EXPECT_EQ(doc.Begin(), nullptr);
    EXPECT_EQ(doc.GetText(), "");
    EXPECT_FALSE(doc.Parse(nullptr, nullptr));
}

TEST(Markup, SpansPointIntoTheCopy) {
    MarkupDocument doc;
    ASSERT_TRUE(doc.Parse(std::string_view("<a><b/><c>x</c>tail")));
    const MarkupNode* a = doc.FindChild("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Begin(), doc.Begin());
    EXPECT_EQ(a->End(), nullptr);  // never closed
    const MarkupNode* b = a->FindChild("b");
    EXPECT_EQ(b->Begin(), nullptr);
    EXPECT_EQ(b->End(), nullptr);
    const MarkupNode* c = a->FindChild("c");
    // Begin is the '<' of the opening tag and End is one past the '>' of the closing tag. <a>
    // takes bytes 0 to 2 and <b/> 3 to 6, so c starts at 7; <c>x</c> is 8 bytes long, so it ends
    // at 15.
    EXPECT_EQ(c->Begin(), doc.Begin() + 7);
    EXPECT_EQ(c->End(), doc.Begin() + 15);
}

TEST(Markup, FreeChildrenDropsTheSubtree) {
    MarkupDocument doc;
    ASSERT_TRUE(doc.Parse(std::string_view("<a><b><c/></b><b/></a>")));
    auto* a = const_cast<MarkupNode*>(doc.FindChild("a"));
    a->FreeChildren();
    EXPECT_EQ(a->FirstChild(), nullptr);
    // The node's own span goes with its children, so Shape shows it as an empty element, "a/",
    // rather than "a".
    EXPECT_EQ(a->Begin(), nullptr);
    EXPECT_EQ(a->End(), nullptr);
    EXPECT_EQ(Shape(doc), "a/");
}

TEST(Markup, ParseElementAppendsOneElement) {
    char text[] = "<?pi?><a>x<b>y</b></a>rest";
    char* end = text + std::strlen(text);
    MarkupNode parent("p");
    // One call takes one construct and returns the place to go on from. <?pi?> is 6 bytes long and
    // adds no child, so the caller must call again to get an element.
    char* p = MarkupNode::ParseElement(parent, text, end);
    EXPECT_EQ(p, text + 6);  // the declaration is skipped
    EXPECT_EQ(parent.FirstChild(), nullptr);
    p = MarkupNode::ParseElement(parent, p, end);
    EXPECT_EQ(std::string(p), "rest");
    EXPECT_EQ(Shape(parent), "a(b)");
    EXPECT_EQ(parent.FindChild("a")->GetText(), "x");
    char more[] = "<c/>";
    EXPECT_EQ(MarkupNode::ParseElement(parent, more, more + 4), more + 4);
    EXPECT_EQ(Shape(parent), "a(b),c/");
}

// Reads everything a caller could ask for, without recursion (trees may be deep).
void Exercise(const MarkupNode& root) {
    (void)root.GetText();
    // A stack of nodes still to visit. A node enters it from its parent, if it is the first child,
    // or else from the sibling before it, so it is visited once.
    std::vector<const MarkupNode*> pending{&root};
    while (!pending.empty()) {
        const MarkupNode* n = pending.back();
        pending.pop_back();
        (void)n->GetText();
        (void)n->FindChild("a");
        (void)n->FindNext(n->Name());
        // The child is pushed last and so taken first: a whole subtree is read before the next
        // sibling, in the order of the text.
        if (n->NextSibling()) pending.push_back(n->NextSibling());
        if (n->FirstChild()) pending.push_back(n->FirstChild());
    }
}

// Parses from an allocation of exactly the text's size, so that any read past
// the end is caught by the address sanitizer.
void ParseExact(MarkupDocument& doc, const std::string& text) {
    // Empty text still gets one byte, but Parse is given an empty range. The allocation is freed
    // on return, so the reads in Exercise afterwards depend on the document having its own copy.
    std::unique_ptr<char[]> bytes(new char[text.size() ? text.size() : 1]);
    std::memcpy(bytes.get(), text.data(), text.size());
    doc.Parse(bytes.get(), bytes.get() + text.size());
}

std::string Repeat(const std::string& piece, size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

TEST(Markup, DamagedTextNeverReadsOutOfBounds) {
    // The s suffix keeps the bytes after an embedded zero, where a plain literal would end the
    // string. The 100,000 nested elements test deep parsing, reading and, as doc leaves scope,
    // destruction.
    std::vector<std::string> cases = {
        "",
        "<",
        "</",
        "<a",
        "<a/",
        "</a",
        "<!",
        "<?x",
        "<a b",
        "&",
        "a&b",
        "<a>&",
        "<a>&l",
        "<a>&am",
        "<a>&amp",
        "<a/>&",
        "<a/>&l",
        "<a/>&am",
        "<registrationweb>&",
        "<>",
        "</>",
        "<<<<",
        ">>>>",
        ";;;;&&&&",
        "<a\0b>x</a\0b>"s,
        "\0\0<\0>\0"s,
        Repeat("<a>", 100000),
        Repeat("<a>", 50000) + Repeat("</a>", 50000),
        Repeat("<b/>", 20000),
        Repeat("<a>x", 1000) + Repeat("</a>y&lt;", 1000),
        "<A>" + Repeat("<b>t</b>", 1000) + "</A>" + Repeat("<c>u</c>", 1000),
    };
    // Every cut of a well-formed document.
    const std::string good =
        "<?xml?><r><x a=1>v&lt;w</x><registrationweb>q&r</registrationweb><e/><!--c--><y>z</y></r>";
    for (size_t n = 0; n <= good.size(); ++n) cases.push_back(good.substr(0, n));
    // Deterministic noise over the markup alphabet.
    uint32_t seed = 12345;
    // The explicit zero is one of the choices. sizeof also counts the terminator added to the
    // literal, so taking 1 away leaves the 21 listed characters.
    const char alphabet[] = "<>/!?&;ltgamp \t\r\nabx\0";
    for (int i = 0; i < 300; ++i) {
        std::string noise;
        for (int j = 0; j < 64; ++j) {
            // Unsigned arithmetic wraps, so the cases are the same in each run. The high half is
            // used because the low bits of such a generator repeat quickly. The first step gives
            // 3554416254; shifted by 16 that is 54236, and 54236 % 21 is 14, a tab.
            seed = seed * 1103515245u + 12345u;
            noise += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        cases.push_back(noise);
    }

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        MarkupDocument doc;
        ParseExact(doc, cases[i]);
        Exercise(doc);
        ParseExact(doc, cases[i]);  // parsing again over an existing tree
        Exercise(doc);
    }
}

}  // namespace
