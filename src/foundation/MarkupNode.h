#pragma once
// A small reader of XML-like text (start-up configuration, game-state tables).
// It knows elements, comments and CDATA sections: no attributes, no
// namespaces, the five entities of XML. It never reports syntax errors;
// malformed text just gives a different tree.
//
// Typical use:
//   MarkupDocument doc;
//   doc.Parse(bytes);
//   if (const MarkupNode* info = doc.FindChild("clientinfo"))
//       for (const MarkupNode* c = info->FindChild("connection"); c; c = c->FindNext("connection"))
//           if (const MarkupNode* port = c->FindChild("port")) use(port->GetText());
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One element. Parsed nodes point into their document's text copy and never
// outlive it.
class MarkupNode {
public:
    explicit MarkupNode(std::string_view name);
    ~MarkupNode();
    MarkupNode(const MarkupNode&) = delete;
    MarkupNode& operator=(const MarkupNode&) = delete;

    std::string_view Name() const { return name_; }
    // The element's span in the text: its '<' and just past its closing tag.
    // Both are null for an empty element (<a/>); End() is null when the
    // closing tag never came.
    const char* Begin() const { return begin_; }
    const char* End() const { return end_; }
    const MarkupNode* FirstChild() const { return firstChild_.get(); }
    const MarkupNode* NextSibling() const { return nextSibling_.get(); }

    // First child with exactly this name (case-sensitive), or null.
    const MarkupNode* FindChild(std::string_view name) const;
    // First later sibling with exactly this name, or null.
    const MarkupNode* FindNext(std::string_view name) const;

    // The character content with line breaks removed, comments left out,
    // CDATA sections as they stand, and "&lt;", "&gt;", "&amp;", "&quot;",
    // "&apos;" and character references below 0x80 decoded. Other entities
    // vanish: the document's code page is not known while it is read (the
    // start-up file itself chooses it). Inside "registrationweb" a '&' is
    // kept as it is, since that element holds a web address. Cached; an
    // element without a complete span reads as empty.
    const std::string& GetText() const;

    // Deletes everything below this node and forgets its span and cached text.
    void FreeChildren();

    // Parses the one element whose '<' is at `start` and appends it to
    // `parent`'s children; a comment is skipped to its "-->", a CDATA
    // section to its "]]>", "<?...?>" to its "?>" and another "<!...>" to
    // its '>'.
    // Writes zero bytes into [start, end) after tag names, and the new nodes
    // point into that range, which must outlive them. Returns where the
    // scan stopped.
    static char* ParseElement(MarkupNode& parent, char* start, char* end);

private:
    struct InText {};
    MarkupNode(InText, std::string_view name) : name_(name) {}

    static char* ParseContent(MarkupNode& node, char* p, char* end);
    static MarkupNode* OpenTag(char* p, char* end, char** after);
    static void DeleteChain(std::unique_ptr<MarkupNode> first);

    std::string ownName_;  // only for nodes named by their creator
    std::string_view name_;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    mutable std::string text_;
    std::unique_ptr<MarkupNode> nextSibling_;
    std::unique_ptr<MarkupNode> firstChild_;

    friend class MarkupDocument;
};

// The root of a parsed text; it owns the copy that every node points into.
class MarkupDocument final : public MarkupNode {
public:
    explicit MarkupDocument(std::string_view name = "XMLDocument") : MarkupNode(name) {}
    ~MarkupDocument();

    // Replaces the tree with one parsed from a private copy of [begin, end);
    // the caller's bytes are not touched. True when at least one top-level
    // element was found.
    bool Parse(const char* begin, const char* end);
    bool Parse(std::string_view text) { return Parse(text.data(), text.data() + text.size()); }

    void Clear();

private:
    std::vector<char> buffer_;
};
