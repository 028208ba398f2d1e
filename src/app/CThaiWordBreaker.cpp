/*
 * Splits code page 874 text into segments, using byte classes for Latin text, digits and
 * punctuation and a dictionary trie for Thai. LoadFromBytes copies a lexicon file's trie into
 * m_data and keeps it only if the header and CheckTrie agree; WordEnds then walks those bytes in
 * place. Break cuts one piece at a time from the text, and MustJoin decides whether the piece
 * extends the previous segment or starts a new one. AddWord and Serialize work on a separate node
 * tree and produce the same file format, so added words are not found until the serialized bytes
 * are loaded.
 */
#include "app/CThaiWordBreaker.h"

#include "foundation/ByteReader.h"
#include "resource/CFile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

namespace {

// Entry offsets are 22 bits wide, so the trie data can be at most 0x400000 bytes long.
constexpr uint32_t kOffsetMask = 0x3FFFFF;

// An entry is three bytes, high byte first. The top two bits of the first byte are flags: 0x40
// marks the last entry of a list, and 0x80 on a list's first entry means that a word ends at the
// node owning the list. C0 00 07 is offset 7 with both set.
uint32_t EntryOffset(const uint8_t* e) { return (static_cast<uint32_t>(e[0] & 0x3F) << 16) | (e[1] << 8) | e[2]; }

struct ClassRange {
    int first, last;
    uint32_t flags;
};

// Built once, on the first call. Bytes in no range, such as the control characters and 0xDD, keep
// class 0, so the code that cares about them tests the byte value itself.
const std::array<uint32_t, 256>& ClassTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        static const ClassRange ranges[] = {
            {0xE6, 0xE6, 0x1}, {0x28, 0x28, 0x10}, {0x3C, 0x3C, 0x10}, {0x5B, 0x5B, 0x10}, {0x7B, 0x7B, 0x10},
            {0x29, 0x29, 0x20}, {0x3E, 0x3E, 0x20}, {0x5D, 0x5D, 0x20}, {0x7D, 0x7D, 0x20}, {0x3F, 0x3F, 0x40},
            {0x81, 0x84, 0x101}, {0xD4, 0xD9, 0x101}, {0xFB, 0xFD, 0x101}, {0xCF, 0xCF, 0x201},
            {0x21, 0x27, 0x400}, {0x2A, 0x2D, 0x400}, {0x2F, 0x2F, 0x400}, {0x3A, 0x3B, 0x400}, {0x3D, 0x3D, 0x400},
            {0x40, 0x40, 0x400}, {0x5C, 0x5C, 0x400}, {0x5E, 0x60, 0x400}, {0x7C, 0x7C, 0x400}, {0x7E, 0x7E, 0x400},
            {0x85, 0x85, 0x400}, {0x95, 0x97, 0x400}, {0xDC, 0xDC, 0x400}, {0xDF, 0xDF, 0x400}, {0xEF, 0xEF, 0x400},
            {0xF9, 0xFA, 0x400}, {0x2E, 0x2E, 0x404}, {0x91, 0x91, 0x414}, {0x93, 0x93, 0x414},
            {0x92, 0x92, 0x424}, {0x94, 0x94, 0x424}, {0xE0, 0xE4, 0x1001}, {0xD0, 0xD0, 0x2001},
            {0xD2, 0xD3, 0x2001}, {0xE5, 0xE5, 0x2001}, {0x8A, 0x8A, 0x4101}, {0x8F, 0x8F, 0x4101},
            {0x98, 0x9A, 0x4101}, {0x9F, 0x9F, 0x4101}, {0xD1, 0xD1, 0x4101}, {0xDA, 0xDA, 0x4101},
            {0xE7, 0xE7, 0x4101}, {0xEC, 0xEE, 0x4101}, {0x86, 0x89, 0x8101}, {0x8B, 0x8E, 0x8101},
            {0x9B, 0x9E, 0x8101}, {0xE8, 0xEB, 0x8101}, {0xF0, 0xF8, 0x10001}, {0x30, 0x39, 0x10002},
            {0x80, 0x80, 0x20001}, {0x90, 0x90, 0x20001}, {0xA1, 0xCE, 0x20001}, {0x41, 0x5A, 0x100002},
            {0x61, 0x7A, 0x200002}, {0x20, 0x20, 0x1000000}, {0xA0, 0xA0, 0x1000000}, {0xDB, 0xDB, 0x2000000},
        };
        for (const ClassRange& r : ranges)
            for (int b = r.first; b <= r.last; ++b) t[static_cast<size_t>(b)] = r.flags;
        return t;
    }();
    return table;
}

}  // namespace

// ---- The lexicon ---------------------------------------------------------------------------------

bool CThaiLexicon::LoadFromBytes(std::span<const uint8_t> file) {
    // Unloads first, so a refused file also removes the lexicon that was there before. Bytes after
    // the declared data size are ignored.
    m_loaded = false;
    m_data.clear();
    tal::ByteReader reader(file.data(), file.size());
    reader.Skip(260);
    const int32_t a = reader.I32();
    const int32_t b = reader.I32();
    const int32_t check = reader.I32();
    const int32_t size = reader.I32();
    reader.Skip(4);
    if (!reader.Ok()) return false;
    // Summed in 64 bits because the counts come straight from the file and could overflow an
    // int32_t.
    if (static_cast<int64_t>(b) + 2 * static_cast<int64_t>(a) != check) return false;
    if (size <= 0 || static_cast<uint64_t>(size) > reader.Remaining() || static_cast<uint32_t>(size) > kOffsetMask + 1)
        return false;
    m_header.assign(file.begin(), file.begin() + kHeaderSize);
    m_data.assign(file.begin() + kHeaderSize, file.begin() + kHeaderSize + size);
    if (!CheckTrie()) {
        m_data.clear();
        return false;
    }
    m_countA = a;
    m_countB = b;
    m_loaded = true;
    return true;
}

// Passes visit the offset of each node record, not the entry. A visitor returning false ends the
// walk early, which still counts as success; the false result is kept for an entry or target
// outside the data.
template <typename Visit>
bool CThaiLexicon::WalkList(uint32_t offset, Visit&& visit) const {
    const size_t n = m_data.size();
    for (;;) {
        if (static_cast<size_t>(offset) + 3 > n) return false;
        const uint8_t* e = &m_data[offset];
        const uint32_t target = EntryOffset(e);
        const bool last = (e[0] & 0x40) != 0;
        // Offset 0 in a child list marks a node without children.
        if (!(target == 0 && offset != 0)) {
            if (target >= n) return false;
            if (!visit(target)) return true;
        }
        if (last) return true;
        offset += 3;
    }
}

// Every entry of every reachable list points inside the data, and each
// node record fits.
bool CThaiLexicon::CheckTrie() const {
    std::set<uint32_t> seen;
    std::vector<uint32_t> todo{0};
    bool ok = true;
    while (!todo.empty() && ok) {
        const uint32_t list = todo.back();
        todo.pop_back();
        // Lists may be reached more than once or lead back to themselves; looking at each offset
        // once keeps the loop finite.
        if (!seen.insert(list).second) continue;
        ok = WalkList(list, [&](uint32_t target) {
            // A first byte of 32 or more is the node's single character, with its child list right
            // behind it. A smaller one is the length of a run of characters sharing one record.
            const uint8_t first = m_data[target];
            if (first >= 32) {
                if (static_cast<size_t>(target) + 4 > m_data.size()) return ok = false;
                todo.push_back(target + 1);
                return true;
            }
            size_t q = target + 1;
            for (int k = 0; k < first; ++k) {
                if (q >= m_data.size()) return ok = false;
                ++q;
                // Characters are 32 or more, so a smaller byte after one is a flag: 0x2 for a word
                // end there, 0x4 for the end of the run. With 0x4 one further byte is skipped
                // before the child list.
                if (q < m_data.size() && m_data[q] < 32) {
                    const uint8_t flag = m_data[q++];
                    if (flag & 0x4) {
                        q += 1;
                        break;
                    }
                }
            }
            if (q + 3 > m_data.size()) return ok = false;
            todo.push_back(static_cast<uint32_t>(q));
            return true;
        });
    }
    return ok;
}

// Goes down one record per round, matching text at depth. Depth only grows, so the lengths come
// out in ascending order, and Break relies on the last one being the longest. With the words "a"
// and "ab", the text "ab" gives 1 and 2.
std::vector<int> CThaiLexicon::WordEnds(const char* text, int length, int limit) const {
    std::vector<int> ends;
    if (!m_loaded || !text || length <= 0) return ends;
    const auto* t = reinterpret_cast<const uint8_t*>(text);
    uint32_t list = 0;
    int depth = 0;
    while (depth < length && static_cast<int>(ends.size()) < limit) {
        int64_t next = -1;
        int advanced = depth;
        bool ended = false;
        WalkList(list, [&](uint32_t target) {
            const uint8_t first = m_data[target];
            if (first >= 32) {
                if (t[depth] != first) return true;
                // The word-end mark of a single character sits in the first entry of its child
                // list, not in its own record.
                ended = (m_data[target + 1] & 0x80) != 0;
                advanced = depth + 1;
                next = target + 1;
                return false;
            }
            size_t q = target + 1;
            int d = depth;
            for (int k = 0; k < first; ++k) {
                // A mismatch on the first character moves on to the next sibling. A later one ends
                // the lookup, as next stays -1, but word ends already found inside the run are
                // kept.
                if (q >= m_data.size() || d >= length || t[d] != m_data[q]) return k == 0;
                ++q;
                ++d;
                if (q < m_data.size() && m_data[q] < 32) {
                    const uint8_t flag = m_data[q++];
                    // The run's last character is left out here, since its word end is reported
                    // through ended after the walk.
                    if ((flag & 0x2) && static_cast<int>(ends.size()) < limit && k + 1 < first) ends.push_back(d);
                    if (flag & 0x4) {
                        ended = (flag & 0x2) != 0;
                        q += 1;
                        break;
                    }
                }
            }
            advanced = d;
            next = static_cast<int64_t>(q);
            return false;
        });
        if (next < 0) break;
        if (ended && static_cast<int>(ends.size()) < limit) ends.push_back(advanced);
        depth = advanced;
        list = static_cast<uint32_t>(next);
    }
    return ends;
}

// WordEnds also reports shorter words that begin the same way, so only an end at the full length
// counts.
bool CThaiLexicon::Contains(const std::string& word) const {
    if (word.empty()) return false;
    const std::vector<int> ends = WordEnds(word.data(), static_cast<int>(word.size()), 100);
    return std::find(ends.begin(), ends.end(), static_cast<int>(word.size())) != ends.end();
}

void CThaiLexicon::AddWord(const std::string& word) {
    if (word.empty()) return;
    if (m_nodes.empty()) m_nodes.push_back({});  // the root
    int node = 0;
    for (char c : word) {
        // Compared as unsigned, so that Thai bytes, all above 0x7F, sort after ASCII where char is
        // signed.
        const auto ch = static_cast<uint8_t>(c);
        int* link = &m_nodes[static_cast<size_t>(node)].child;
        while (*link >= 0 && m_nodes[static_cast<size_t>(*link)].ch < ch) link = &m_nodes[static_cast<size_t>(*link)].sibling;
        if (*link < 0 || m_nodes[static_cast<size_t>(*link)].ch != ch) {
            Node fresh;
            fresh.ch = ch;
            fresh.sibling = *link;
            m_nodes.push_back(fresh);
            *link = static_cast<int>(m_nodes.size()) - 1;
        }
        node = *link;
    }
    // A word added twice is counted once.
    if (!m_nodes[static_cast<size_t>(node)].end) ++m_words;
    m_nodes[static_cast<size_t>(node)].end = true;
}

// Writes only single-character records, never runs. For "a" and "ab" the data is 40 00 03, 'a', C0
// 00 07, 'b', C0 00 00: 11 bytes, with both word ends marked in the child lists.
std::vector<uint8_t> CThaiLexicon::Serialize() const {
    std::vector<uint8_t> data;
    // Writes the entries of a sibling list at the end of data, then each
    // node's record (its character, then its own child list inline).
    std::function<void(int, bool)> writeList = [&](int first, bool endOfParent) {
        std::vector<int> members;
        for (int i = first; i >= 0; i = m_nodes[static_cast<size_t>(i)].sibling) members.push_back(i);
        const size_t at = data.size();
        if (members.empty()) {
            data.push_back(static_cast<uint8_t>(0x40 | (endOfParent ? 0x80 : 0)));
            data.push_back(0);
            data.push_back(0);
            return;
        }
        // All entries of a list are reserved before any record is written, because WalkList
        // expects them side by side.
        data.resize(at + 3 * members.size());
        for (size_t k = 0; k < members.size(); ++k) {
            const Node& node = m_nodes[static_cast<size_t>(members[k])];
            const auto target = static_cast<uint32_t>(data.size());
            // The entry must be filled in before the push_back below, which can move the buffer
            // and leave e dangling.
            uint8_t* e = &data[at + 3 * k];
            e[0] = static_cast<uint8_t>(((target >> 16) & 0x3F) | (k + 1 == members.size() ? 0x40 : 0) |
                                        (k == 0 && endOfParent ? 0x80 : 0));
            e[1] = static_cast<uint8_t>(target >> 8);
            e[2] = static_cast<uint8_t>(target);
            data.push_back(node.ch);
            writeList(node.child, node.end);
        }
    };
    writeList(m_nodes.empty() ? -1 : m_nodes[0].child, false);
    std::vector<uint8_t> file(kHeaderSize, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The same fields, in the same order, that LoadFromBytes reads. For "a" and "ab" there are 2
    // words and 3 nodes with the root, so the check value is 3 + 2 * 2 = 7.
    const auto a = static_cast<uint32_t>(m_words);
    const auto b = static_cast<uint32_t>(m_nodes.size());
    put(260, a);
    put(264, b);
    put(268, b + 2 * a);
    put(272, static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// ---- The word breaker ------------------------------------------------------------------------------

CThaiWordBreaker& CThaiWordBreaker::Get() {
    static CThaiWordBreaker instance;
    return instance;
}

uint32_t CThaiWordBreaker::CharClass(uint8_t byte) { return ClassTable()[byte]; }

bool CThaiWordBreaker::LoadLexicon(const std::string& fileName) {
    // The old dictionary object is destroyed here, so a pointer obtained earlier from Lexicon()
    // must not be used afterwards.
    m_lexicon = std::make_unique<CThaiLexicon>();
    CFile file;
    if (file.Open(fileName, 0) && file.Data()) m_lexicon->LoadFromBytes({file.Data(), file.Size()});
    return m_lexicon != nullptr;
}

bool CThaiWordBreaker::LoadLexiconBytes(std::span<const uint8_t> file) {
    m_lexicon = std::make_unique<CThaiLexicon>();
    m_lexicon->LoadFromBytes(file);
    return true;
}

namespace {

// Tells whether c has to stay in the segment that p ends. The tests run in order of priority, so
// moving one changes the result.
bool MustJoin(uint8_t p, uint8_t c, int mode) {
    const uint32_t fp = CThaiWordBreaker::CharClass(p), fc = CThaiWordBreaker::CharClass(c);
    // A space always goes with what precedes it, and the next rule breaks after it: "ab cd"
    // becomes 3 and 2.
    if (p == 0xDD || ((fp & 0x1) && (fc & 0x2100)) || (fc & 0x1000000)) return true;
    if (fp & 0x1000000) return false;
    if (mode & 0x2) {
        // In this mode punctuation and brackets stand apart from text. "a(b)" gives 1, 1, 1, 1
        // here, but 1, 3 in the default mode, where brackets cling to their content.
        const bool bp = (fp & 0x470) != 0, bc = (fc & 0x470) != 0;
        if (bp != bc) return false;
        return ((fp & 0x1000) && (fc & 0x1)) || (bp && bc) || ((fp & 0x2) && (fc & 0x2));
    }
    if ((fc & 0x10) && !(fp & 0x10)) return false;
    return (fc & 0x60) || (fp & 0x10) || ((fp & 0x1000) && (fc & 0x1)) || ((fp & 0x400) && (fc & 0x10002)) ||
           (fc & 0x400);
}

}  // namespace

int CThaiWordBreaker::Break(const char* text, int length, int* out, int capacity, int mode) {
    if (!text || !out || capacity <= 0) return 0;
    // As long as no lexicon is loaded, each call tries the default file again.
    if (!m_lexicon || !m_lexicon->IsLoaded()) LoadLexicon();
    if (!m_lexicon || !m_lexicon->IsLoaded()) return 0;
    // A length of zero or less means that text is null-terminated; a zero byte ends the loop in
    // either case.
    const int n = length > 0 ? length : static_cast<int>(std::strlen(text));
    const auto* t = reinterpret_cast<const uint8_t*>(text);
    // Class 0x400 punctuation runs together with letters and digits by default, and with the
    // brackets in mode 0x2. So "a-b" is one segment of 3 by default and 1, 1, 1 in mode 0x2.
    const uint32_t runMask = (mode & 0x2) ? 0x2 : 0x402;
    const uint32_t bracketMask = (mode & 0x2) ? 0x470 : 0x70;
    int count = 0;
    int i = 0;
    while (i < n && t[i] != 0 && count < capacity) {
        const uint32_t f = CharClass(t[i]);
        int len = 1;
        if (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n') {
            len = 2;
        } else if (t[i] < 32) {
            len = 1;
        } else if (f & runMask) {
            while (i + len < n && (CharClass(t[i + len]) & runMask)) ++len;
        } else if (f & bracketMask) {
            while (i + len < n && (CharClass(t[i + len]) & bracketMask) && !(CharClass(t[i + len]) & 0x20)) ++len;
        } else if ((f & 0x1000000) && i + 1 < n && t[i + 1] == 0xE6) {
            // The space joins the previous segment, and taking 0xE6 in the same piece brings it
            // along; on its own it would be split off, since MustJoin breaks after a space.
            len = 2;
        } else if (f & 0x1) {
            const std::vector<int> ends = m_lexicon->WordEnds(text + i, n - i, 100);
            int best = 0, bestScore = -1;
            // Each candidate is scored with the longest word that can follow it, and a tie goes to
            // the longer candidate. If lengths 2 and 4 both match, followed by at most 5 and 2,
            // the scores are 7 and 6 and the shorter word wins.
            for (int e : ends) {
                const std::vector<int> after = m_lexicon->WordEnds(text + i + e, n - i - e, 100);
                const int score = e + (after.empty() ? 0 : after.back());
                if (score > bestScore || (score == bestScore && e > best)) {
                    best = e;
                    bestScore = score;
                }
            }
            if (best > 0) {
                len = best;
            } else {
                while (i + len < n && (CharClass(t[i + len]) & 0x2100)) ++len;
            }
        }
        // Control characters stand alone and nothing is attached to them, so a line break is never
        // merged into a word.
        const bool control = t[i] < 32;
        if (count > 0 && !control && t[i - 1] >= 32 && MustJoin(t[i - 1], t[i], mode))
            out[count - 1] += len;
        else
            out[count++] = len;
        i += len;
    }
    if (count < capacity) out[count] = 0;
    return count;
}

#include "app/CLanguage.h"

// The breaker is shared, so this reloads its lexicon for everyone. The flag is true even if the
// file could not be read.
CLanguageTH::CLanguageTH() { m_hasLexicon = CThaiWordBreaker::Get().LoadLexicon(); }
