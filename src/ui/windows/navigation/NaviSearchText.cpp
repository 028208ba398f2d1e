// Matching the navigation tables against typed words, map by map.
#include "ui/windows/navigation/NaviTables.h"

#include "app/CMode.h"
#include "platform/CodePage.h"

namespace {

// Simple one-to-one folding of the scripts whose names carry case.
char32_t NaviSearchFoldChar(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c < 0x80) return c;
    // 0xD7 is the multiplication sign amid the capitals; it has no lower case and stays as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;                // Latin-1
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;             // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                           // Cyrillic
    // These sixteen capitals sit before the main block, with their small forms 0x50 further on:
    // 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;                         // full-width Latin
    return c;
}

bool NaviSearchHasInterior(const std::string& name) { return name.find("_in") != std::string::npos; }

NaviTarget NaviSearchRecord(int kind, void* entry, int x, int y, const std::string& text) {
    NaviTarget record;
    record.kind = kind;
    record.entry = entry;
    record.x = x;
    record.y = y;
    record.text = text;
    return record;
}

// A monster's position pair holds its level and attributes, not a cell, so x and y of the record
// carry those.
NaviTarget NaviSearchMonster(CNavi_Object* monster) {
    const auto [level, attributes] = monster->GetPos();
    return NaviSearchRecord(3, monster, level, attributes, monster->GetName());
}

NaviTarget NaviSearchNpc(CNavi_Object* npc) {
    const auto [x, y] = npc->GetPos();
    return NaviSearchRecord(2, npc, x, y, npc->GetName());
}

}  // namespace

// Comparing code points rather than bytes keeps a word from matching the tail of one multi-byte
// character joined to the head of the next.
std::u32string NaviTextMatcher::Fold(const std::string& text) {
    std::u32string folded = tal::platform::ToUtf32(ServiceCodePage(), text);
    for (char32_t& c : folded) c = NaviSearchFoldChar(c);
    return folded;
}

NaviTextMatcher::NaviTextMatcher(const std::vector<std::string>& words) {
    words_.reserve(words.size());
    for (const std::string& word : words) words_.push_back(Fold(word));
}

bool NaviTextMatcher::MatchesAll(const std::string& text) const {
    if (words_.empty()) return true;
    const std::u32string folded = Fold(text);
    // An empty word rules nothing out, since find returns 0 for it.
    for (const std::u32string& word : words_)
        if (folded.find(word) == std::u32string::npos) return false;
    return true;
}

// The order is strict, as sorting needs: equal texts give false both ways round.
bool NaviTarget::TextGreater(const NaviTarget& a, const NaviTarget& b) {
    // std::string compares as unsigned bytes (char_traits<char>::compare).
    return a.text.compare(b.text) > 0;
}

// One monster can be listed twice for the same words: once along with its map at -1000, -1000, and
// again under its own name with level and attributes.
void CNavi_Map::SearchWords(const std::vector<std::string>& words, std::vector<NaviTarget>& results) const {
    MatchMapWords(words, results);
    MatchMonsterWords(words, results);
    MatchNpcWords(words, results);
}

void CNavi_Map::MatchMapWords(const std::vector<std::string>& words, std::vector<NaviTarget>& results) const {
    // Interiors stay out of plain searches, that one map excepted.
    if (name_ != "ru_in01" && NaviSearchHasInterior(name_)) return;
    // With the names joined, one word may match name_ and another displayName_; the space keeps a
    // word without blanks from matching across the join.
    if (!NaviTextMatcher(words).MatchesAll(name_ + " " + displayName_ + " ")) return;
    // The position -1, -1 stands for no particular cell. The cast is needed because the record
    // keeps its entry as a non-const void pointer.
    results.push_back(NaviSearchRecord(1, const_cast<CNavi_Map*>(this), -1, -1, name_));
    for (CNavi_Object* monster : monsters_)
        results.push_back(NaviSearchRecord(3, monster, -1000, -1000, monster->GetName()));
}

void CNavi_Map::MatchMonsterWords(const std::vector<std::string>& words, std::vector<NaviTarget>& results) const {
    const NaviTextMatcher matcher(words);
    for (CNavi_Object* monster : monsters_)
        if (matcher.MatchesAll(monster->GetName())) results.push_back(NaviSearchMonster(monster));
}

void CNavi_Map::MatchNpcWords(const std::vector<std::string>& words, std::vector<NaviTarget>& results) const {
    const NaviTextMatcher matcher(words);
    for (CNavi_Object* npc : npcs_)
        if (matcher.MatchesAll(npc->GetName())) results.push_back(NaviSearchNpc(npc));
}

// An interior gives no map record here, ru_in01 included, but its NPCs and monsters are still
// listed.
void CNavi_Map::ListAll(std::vector<NaviTarget>& results) const {
    if (!NaviSearchHasInterior(name_))
        results.push_back(NaviSearchRecord(1, const_cast<CNavi_Map*>(this), -1, -1, name_));
    for (CNavi_Object* npc : npcs_) results.push_back(NaviSearchNpc(npc));
    for (CNavi_Object* monster : monsters_) results.push_back(NaviSearchMonster(monster));
}

void CNavi_Map::ListMonstersByLevel(int low, int high, std::vector<NaviTarget>& results) const {
    for (CNavi_Object* monster : monsters_) {
        const int level = monster->GetPos().first;
        // Both bounds belong to the range: 10 to 20 takes levels 10 and 20, while a low above high
        // lists nothing.
        if (low <= level && level <= high) results.push_back(NaviSearchMonster(monster));
    }
}

void CNavi_Map::FindMonstersByDbName(const std::string& word, std::vector<NaviTarget>& results) const {
    for (CNavi_Object* monster : monsters_)
        if (monster->GetSecondName() == word) results.push_back(NaviSearchMonster(monster));
}
