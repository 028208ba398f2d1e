#include "foundation/MarkupNode.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Web addresses carry '&' between their parameters, so this element's
// content is taken literally.
constexpr std::string_view kLiteralElement = "registrationweb";

char* FindByte(char* from, char* to, char c) {
    if (from >= to) return nullptr;
    return static_cast<char*>(std::memchr(from, c, static_cast<size_t>(to - from)));
}

const char* FindByte(const char* from, const char* to, char c) {
    if (from >= to) return nullptr;
    return static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(to - from)));
}

// Just past the next `c`, or `to` when the text ends first.
char* SkipPast(char* from, char* to, char c) {
    char* found = FindByte(from, to, c);
    return found ? found + 1 : to;
}

constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCommentClose = "-->";
constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCdataClose = "]]>";
constexpr std::string_view kInstructionOpen = "<?";
constexpr std::string_view kInstructionClose = "?>";

template <class Char>
bool StartsWith(Char* p, Char* end, std::string_view marker) {
    return static_cast<size_t>(end - p) >= marker.size() && std::string_view(p, marker.size()) == marker;
}

// Where `marker` starts at or after `from`, or `to` when it never comes.
template <class Char>
Char* FindText(Char* from, Char* to, std::string_view marker) {
    if (from >= to) return to;
    const size_t at = std::string_view(from, static_cast<size_t>(to - from)).find(marker);
    return at == std::string_view::npos ? to : from + at;
}

// Just past the construct that starts at `p` with "<?" or "<!": a comment
// ends at "-->", a CDATA section at "]]>", a processing instruction at "?>"
// (so a '>' inside any of them ends nothing), any other declaration at its
// first '>'. One that never closes runs to `end`.
template <class Char>
Char* SkipConstruct(Char* p, Char* end) {
    for (const auto& [open, close] : {std::pair{kCommentOpen, kCommentClose}, std::pair{kCdataOpen, kCdataClose},
                                      std::pair{kInstructionOpen, kInstructionClose}}) {
        if (!StartsWith(p, end, open)) continue;
        Char* found = FindText(p + open.size(), end, close);
        return found == end ? end : found + close.size();
    }
    Char* found = FindByte(p + 1, end, '>');
    return found ? found + 1 : end;
}

// The character of an entity name (the text between '&' and ';'): the five
// of XML, and a character reference below 0x80, which reads the same in
// every code page. Anything else gives nothing.
bool EntityCharacter(std::string_view name, char& out) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kNamed)
        if (name == entity) {
            out = c;
            return true;
        }
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    unsigned value = 0;
    for (char d : digits) {
        unsigned digit = 0;
        if (d >= '0' && d <= '9')
            digit = static_cast<unsigned>(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
            digit = static_cast<unsigned>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
            digit = static_cast<unsigned>(d - 'A' + 10);
        else
            return false;
        value = value * (hex ? 16 : 10) + digit;
    }
    if (value == 0 || value >= 0x80) return false;
    out = static_cast<char>(value);
    return true;
}

// A tag name runs to the first tab, space, '/' or '>', which is overwritten
// with a zero. An embedded zero byte also ends it. A name cut off by the
// end of the text keeps what there is; nothing is written outside the range.
std::string_view TerminateName(char* from, char* end) {
    for (char* d = from; d < end; ++d) {
        if (*d == '\t' || *d == ' ' || *d == '/' || *d == '>' || *d == '\0') {
            *d = '\0';
            return {from, static_cast<size_t>(d - from)};
        }
    }
    return {from, static_cast<size_t>(end - from)};
}

}  // namespace

MarkupNode::MarkupNode(std::string_view name) : ownName_(name), name_(ownName_) {}

MarkupNode::~MarkupNode() {
    std::unique_ptr<MarkupNode> siblings = std::move(nextSibling_);
    DeleteChain(std::move(firstChild_));
    DeleteChain(std::move(siblings));
}

// Iterative so that deeply nested or very long sibling chains from hostile
// text cannot exhaust the stack.
void MarkupNode::DeleteChain(std::unique_ptr<MarkupNode> first) {
    if (!first) return;
    std::vector<std::unique_ptr<MarkupNode>> pending;
    pending.push_back(std::move(first));
    while (!pending.empty()) {
        std::unique_ptr<MarkupNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->firstChild_) pending.push_back(std::move(node->firstChild_));
        if (node->nextSibling_) pending.push_back(std::move(node->nextSibling_));
    }
}

void MarkupNode::FreeChildren() {
    DeleteChain(std::move(firstChild_));
    begin_ = nullptr;
    end_ = nullptr;
    // The cached text was read from the span being forgotten.
    text_.clear();
}

const MarkupNode* MarkupNode::FindChild(std::string_view name) const {
    for (const MarkupNode* n = firstChild_.get(); n; n = n->nextSibling_.get())
        if (n->name_ == name) return n;
    return nullptr;
}

const MarkupNode* MarkupNode::FindNext(std::string_view name) const {
    for (const MarkupNode* n = nextSibling_.get(); n; n = n->nextSibling_.get())
        if (n->name_ == name) return n;
    return nullptr;
}

// Reads an opening tag at `p` and makes its node. An element is empty when
// its tag ends in "/>"; otherwise it gets its '<' as begin. A tag whose '>'
// never comes has no content: `after` is then the end of the text.
MarkupNode* MarkupNode::OpenTag(char* p, char* end, char** after) {
    char* gt = FindByte(p + 1, end, '>');
    // Decided before the name is cut, since "<a/>" puts its zero on the '/'.
    bool empty = gt && gt[-1] == '/';
    std::string_view name = TerminateName(p + 1, end);
    auto* node = new MarkupNode(InText{}, name);
    if (!empty) node->begin_ = p;
    *after = gt ? gt + 1 : end;
    return node;
}

// Parses the children of `node` from `p` until its closing tag (whose end
// becomes the node's end) or the end of the text. Open elements are kept on
// an explicit stack rather than by recursion, so nesting depth is bounded by
// memory, not by the stack.
char* MarkupNode::ParseContent(MarkupNode& node, char* p, char* end) {
    struct Open {
        MarkupNode* node;
        MarkupNode* lastChild;  // appends stay cheap on long child lists
        bool literal;
    };
    MarkupNode* last = node.firstChild_.get();
    while (last && last->nextSibling_) last = last->nextSibling_.get();
    std::vector<Open> open;
    open.push_back({&node, last, node.name_ == kLiteralElement});

    while (p < end) {
        Open& top = open.back();
        if (*p == '<') {
            char next = p + 1 < end ? p[1] : '\0';
            if (next == '/') {
                char* q = SkipPast(p, end, '>');
                // A closing tag that does not name the open element is ignored.
                if (TerminateName(p + 2, end) == top.node->name_) {
                    top.node->end_ = q;
                    open.pop_back();
                    if (open.empty()) return q;
                }
                p = q;
                continue;
            }
            if (next == '?' || next == '!') {
                p = SkipConstruct(p, end);
                continue;
            }
            char* after = nullptr;
            std::unique_ptr<MarkupNode> child(OpenTag(p, end, &after));
            MarkupNode* raw = child.get();
            if (top.lastChild)
                top.lastChild->nextSibling_ = std::move(child);
            else
                top.node->firstChild_ = std::move(child);
            top.lastChild = raw;
            if (raw->begin_) open.push_back({raw, nullptr, raw->name_ == kLiteralElement});
            p = after;
            continue;
        }
        if (*p == '&' && !top.literal) {
            // An entity is passed over whole; without a ';' the text ends here.
            p = SkipPast(p, end, ';');
            continue;
        }
        ++p;
    }
    return end;
}

char* MarkupNode::ParseElement(MarkupNode& parent, char* start, char* end) {
    if (!start || !end || start >= end) return end;
    char next = start + 1 < end ? start[1] : '\0';
    if (next == '?' || next == '!') return SkipConstruct(start, end);
    char* after = nullptr;
    std::unique_ptr<MarkupNode> child(OpenTag(start, end, &after));
    MarkupNode* raw = child.get();
    std::unique_ptr<MarkupNode>* slot = &parent.firstChild_;
    while (*slot) slot = &(*slot)->nextSibling_;
    *slot = std::move(child);
    if (!raw->begin_) return after;
    return ParseContent(*raw, after, end);
}

const std::string& MarkupNode::GetText() const {
    if (!text_.empty() || !begin_ || !end_) return text_;
    const char* stop = end_;
    const char* p = begin_;
    // Past the end of the opening tag, or the zero written after its name.
    while (p < stop && *p != '>' && *p != '\0') ++p;
    if (p < stop) ++p;

    // Child elements are passed over whole. The candidates are this node's
    // children, then the children along the first child's chain; on each
    // chain the begins only grow, and so does the position, so one cursor
    // per chain finds every match.
    std::vector<const MarkupNode*> cursors;
    auto passChildren = [&](const char* at) -> const char* {
        size_t level = 0;
        for (const MarkupNode* head = firstChild_.get(); head; head = head->firstChild_.get(), ++level) {
            if (level == cursors.size()) cursors.push_back(head);
            const MarkupNode*& c = cursors[level];
            for (;;) {
                while (c && (!c->begin_ || c->begin_ < at)) c = c->nextSibling_.get();
                if (!c || c->begin_ != at) break;
                // A child whose closing tag never came runs to the end.
                if (!c->end_ || c->end_ > stop) return stop;
                at = c->end_;
                c = c->nextSibling_.get();
            }
            // Deeper chains lie inside `head`, out of reach unless we are in it.
            if (!head->begin_ || at < head->begin_ || (head->end_ && at >= head->end_)) break;
        }
        return at;
    };

    const bool literal = name_ == kLiteralElement;
    std::string out;
    while (p < stop) {
        p = passChildren(p);
        if (p >= stop) break;
        char c = *p;
        if (c == '<') {
            const char next = p + 1 < stop ? p[1] : '\0';
            if (next != '?' && next != '!') break;  // the closing tag
            // A CDATA section is text as it stands; comments and the like are none.
            const char* after = SkipConstruct(p, stop);
            if (StartsWith(p, stop, kCdataOpen)) {
                const char* close = FindText(p + kCdataOpen.size(), stop, kCdataClose);
                for (const char* q = p + kCdataOpen.size(); q < close; ++q)
                    if (*q != '\r' && *q != '\n') out += *q;
            }
            p = after;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++p;
            continue;
        }
        if (c == '&' && !literal) {
            // Without a ';' the text ends here.
            const char* semi = FindByte(p + 1, stop, ';');
            char decoded = 0;
            if (semi && EntityCharacter(std::string_view(p + 1, static_cast<size_t>(semi - p - 1)), decoded))
                out += decoded;
            p = semi ? semi + 1 : stop;
            continue;
        }
        out += c;
        ++p;
    }
    text_ = std::move(out);
    return text_;
}

MarkupDocument::~MarkupDocument() { Clear(); }

void MarkupDocument::Clear() {
    FreeChildren();
    buffer_.clear();
    buffer_.shrink_to_fit();
}

bool MarkupDocument::Parse(const char* begin, const char* end) {
    size_t size = (begin && end && end > begin) ? static_cast<size_t>(end - begin) : 0;
    // Copied before the old tree goes, so a caller may parse text that lies
    // in this document's own copy.
    std::vector<char> copy(size + 1, '\0');
    if (size) std::memcpy(copy.data(), begin, size);
    FreeChildren();
    buffer_.swap(copy);
    char* first = buffer_.data();
    char* last = first + size;
    begin_ = first;
    end_ = last;
    ParseContent(*this, first, last);
    return firstChild_ != nullptr;
}
