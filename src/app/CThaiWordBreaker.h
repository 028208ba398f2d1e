#pragma once
// The Thai word-break engine of the Thai language object and its lexicon
// ("..\ftwrk.lex"): a byte trie of words in code page 874. Only the loading
// is used by the client; the lookup and the break are complete for a
// service that wants them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CThaiLexicon {
public:
    static constexpr size_t kHeaderSize = 280;

    // The header and trie from a whole file's bytes. A wrong check value, a
    // data size beyond the bytes there, or a trie entry pointing outside the
    // data refuses the file (nothing loaded).
    bool LoadFromBytes(std::span<const uint8_t> file);
    bool IsLoaded() const { return m_loaded; }
    bool Contains(const std::string& word) const;
    // Lengths of every dictionary word that starts at text[0], shortest first
    // (at most `limit`).
    std::vector<int> WordEnds(const char* text, int length, int limit) const;

    // Building a lexicon: the words, then the trie bytes with the header.
    void AddWord(const std::string& word);
    std::vector<uint8_t> Serialize() const;

private:
    struct Node {
        uint8_t ch = 0;
        bool end = false;
        int child = -1;
        int sibling = -1;
    };
    // The entry list at offset: calls visit(character, word end, child list
    // offset or -1) for each node; false on bytes outside the data.
    template <typename Visit>
    bool WalkList(uint32_t offset, Visit&& visit) const;
    bool CheckTrie() const;

    int32_t m_countA = 0;
    int32_t m_countB = 0;
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_header;
    bool m_loaded = false;
    std::vector<Node> m_nodes;  // the tree being built (AddWord)
    int m_words = 0;
};

class CThaiWordBreaker {
public:
    static CThaiWordBreaker& Get();
    // True when the engine has a dictionary object (also when the file could
    // not be read: the dictionary's IsLoaded tells).
    bool LoadLexicon(const std::string& fileName = "..\\ftwrk.lex");
    bool LoadLexiconBytes(std::span<const uint8_t> file);
    CThaiLexicon* Lexicon() const { return m_lexicon.get(); }
    // Segment byte lengths into out (a 0 after the last when room is left);
    // the number of segments. mode 0x2: the alternative class grouping.
    int Break(const char* text, int length, int* out, int capacity, int mode);
    static uint32_t CharClass(uint8_t byte);

private:
    std::unique_ptr<CThaiLexicon> m_lexicon;
};
