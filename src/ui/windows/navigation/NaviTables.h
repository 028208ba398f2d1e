#pragma once
// The navigation tables: every map, the NPCs and monsters found on each, the
// links that lead from map to map and the walking distances between them.
// Filled once at start-up and never rebuilt, so pointers into them stay valid
// for the whole run. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CNavi_Map;
class CNavi_Object;
class CNavi_Link;

struct NaviEdge {
    CNavi_Object* target = nullptr;  // not owned
    int distance = 0;                // cells
};

// Kinds of entries and links.
enum NaviKind : int {
    kNaviKindObject = 101,
    kNaviKindWarp = 200,
    kNaviKindNpcTransfer = 201,
    kNaviKindPassTransfer1 = 202,
    kNaviKindPassTransfer2 = 203,
    kNaviKindFlorinTransfer = 204,
    kNaviKindAirship = 205,
    kNaviKindOtherWay = 206,
    kNaviKindMonster = 300,
    kNaviKindBoss = 301,
    kNaviKindScroll = 400,
};

// A search result or the navigation target. Kinds: 0 a map cell, 1 a map,
// 2 an NPC, 3 a monster, 6 a link. The entry is the CNavi_Map for kinds 0
// and 1, else the CNavi_Object or CNavi_Link.
struct NaviTarget {
    int kind = -1;
    void* entry = nullptr;
    int x = -1;
    int y = -1;
    std::string text;

    CNavi_Map* Map() const { return kind == 0 || kind == 1 ? static_cast<CNavi_Map*>(entry) : nullptr; }
    CNavi_Object* Object() const {
        return kind == 0 || kind == 1 ? nullptr : static_cast<CNavi_Object*>(entry);
    }
    void Clear() { *this = NaviTarget{}; }

    // The order of the search results: a record comes first when its text is
    // greater, byte for byte as unsigned characters.
    static bool TextGreater(const NaviTarget& a, const NaviTarget& b);
};

struct NaviSearchNode {
    int parent = -1;  // index in the search nodes; -1 for a root
    CNavi_Link* link = nullptr;
    int distance = 0;  // accumulated
};

class CNavi_Object {
public:
    CNavi_Object() = default;
    // A null text leaves that name empty.
    CNavi_Object(int kind, int classWord, const char* name, const char* secondName, int x, int y, CNavi_Map* map);
    virtual ~CNavi_Object() = default;
    CNavi_Object(const CNavi_Object&) = default;
    CNavi_Object& operator=(const CNavi_Object&) = default;

    virtual int GetId() const { return id_; }
    virtual int GetKind() const { return kind_; }
    // Monsters: the low 16 bits of the class word; the high 16 are the
    // population on the map.
    virtual int GetClassId() const;
    int GetClassHigh() const { return static_cast<int>(static_cast<uint32_t>(classWord_) >> 16); }
    virtual const std::string& GetName() const { return name_; }
    virtual const std::string& GetSecondName() const { return secondName_; }
    virtual std::pair<int, int> GetPos() const { return {x_, y_}; }
    virtual CNavi_Map* GetMap() const { return map_; }
    // Only while the id is unset (-1).
    virtual bool SetId(int id);
    virtual void SetKind(int kind);

    std::vector<NaviEdge>::iterator EdgesBegin() { return edges_.begin(); }
    std::vector<NaviEdge>::iterator EdgesEnd() { return edges_.end(); }
    const std::vector<NaviEdge>& Edges() const { return edges_; }
    int GetEdgeCount() const { return static_cast<int>(edges_.size()); }
    void AddEdge(const NaviEdge& edge) { edges_.push_back(edge); }
    // The iterator then designates the next edge.
    void EraseEdge(std::vector<NaviEdge>::iterator& it) { it = edges_.erase(it); }
    void ClearEdges() { edges_.clear(); }
    CNavi_Object* FindEdgeByPos(int x, int y) const;
    // The targets are links: matched on their destination cell.
    CNavi_Object* FindEdgeByDestPos(int x, int y) const;
    std::vector<NaviEdge> CopyEdges() const { return edges_; }

    int GetClassWord() const { return classWord_; }
    // The NPC's look as a player-like figure: job, sex, then seven more.
    int looks[9] = {};

protected:
    int id_ = -1;
    int kind_ = kNaviKindObject;
    int classWord_ = 0;
    std::string name_;
    std::string secondName_;
    CNavi_Map* map_ = nullptr;  // not owned; null for scroll links
    int x_ = 0;
    int y_ = 0;
    std::vector<NaviEdge> edges_;
};

class CNavi_Link : public CNavi_Object {
public:
    CNavi_Link(int kind, int classWord, const char* name, const char* secondName, int x, int y, CNavi_Map* map,
               CNavi_Map* destMap, int destX, int destY);

    int GetClassId() const override { return classWord_; }
    // A scroll is read anywhere: its map is the one the player is on.
    CNavi_Map* GetMap() const override;
    void SetKind(int kind) override;

    CNavi_Map* GetDestMap() const { return destMap_; }
    std::string GetDestMapName() const;
    std::pair<int, int> GetDestPos() const { return {destX_, destY_}; }
    int GetMark() const { return mark_; }
    void SetMark(int mark) { mark_ = mark; }

    void AddExitEdge(const NaviEdge& edge) { exitEdges_.push_back(edge); }
    std::vector<NaviEdge>::iterator ExitEdgesBegin() { return exitEdges_.begin(); }
    std::vector<NaviEdge>::iterator ExitEdgesEnd() { return exitEdges_.end(); }
    const std::vector<NaviEdge>& ExitEdges() const { return exitEdges_; }
    void ClearExitEdges() { exitEdges_.clear(); }

private:
    CNavi_Map* destMap_ = nullptr;  // not owned
    int destX_ = 0;
    int destY_ = 0;
    int mark_ = 0;  // the search level that took the link; 0 when untaken
    std::vector<NaviEdge> exitEdges_;
};

// Case-insensitive substring matching of game text: both sides are read in
// the service's code page, so a name is matched whole whatever its length.
class NaviTextMatcher {
public:
    explicit NaviTextMatcher(const std::vector<std::string>& words);
    // True when every word occurs in the text (no words: true).
    bool MatchesAll(const std::string& text) const;
    static std::u32string Fold(const std::string& text);

private:
    std::vector<std::u32string> words_;
};

class CNavi_Map {
public:
    CNavi_Map(int index, std::string name, std::string displayName, int width, int height, int type);
    ~CNavi_Map();
    CNavi_Map(const CNavi_Map&) = delete;
    CNavi_Map& operator=(const CNavi_Map&) = delete;

    bool AddNpc(CNavi_Object* entry);
    bool AddMonster(CNavi_Object* entry);
    bool AddLink(CNavi_Link* link);

    // byId: the first entry with that id; else the entry at that position.
    CNavi_Object* FindNpc(int key, bool byId) const;
    CNavi_Link* FindLink(int key, bool byId) const;
    CNavi_Object* FindNpcAt(int x, int y) const;
    // The table's own link for a link rebuilt from saved state.
    CNavi_Link* FindSameLink(CNavi_Link link) const;
    CNavi_Object* FindMonsterByName(const char* name) const;
    CNavi_Object* FindMonsterByClass(int classId) const;

    int GetIndex() const { return index_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetDisplayName() const { return displayName_; }
    int GetNameLength() const { return static_cast<int>(name_.size()); }
    int GetType() const { return type_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    bool HasName(const std::string& name) const { return name_ == name; }
    bool IsVisited() const { return visited_ != 0; }
    // Only maps of type 5001 keep the flag.
    void SetVisited(bool visited);

    std::vector<CNavi_Link*>::const_iterator LinksBegin() const { return links_.begin(); }
    std::vector<CNavi_Link*>::const_iterator LinksEnd() const { return links_.end(); }
    int GetLinkCount() const { return static_cast<int>(links_.size()); }
    const std::vector<CNavi_Object*>& Npcs() const { return npcs_; }
    const std::vector<CNavi_Object*>& Monsters() const { return monsters_; }
    const std::vector<CNavi_Link*>& Links() const { return links_; }

    // Search by text; each appends its records to the results in list order.
    // Words match as substrings, ignoring case (see NaviTextMatcher).
    void SearchWords(const std::vector<std::string>& words, std::vector<NaviTarget>& results) const;
    void MatchMapWords(const std::vector<std::string>& words, std::vector<NaviTarget>& results) const;
    void MatchMonsterWords(const std::vector<std::string>& words, std::vector<NaviTarget>& results) const;
    void MatchNpcWords(const std::vector<std::string>& words, std::vector<NaviTarget>& results) const;
    void ListAll(std::vector<NaviTarget>& results) const;
    void ListMonstersByLevel(int low, int high, std::vector<NaviTarget>& results) const;
    // Exact second names only (the monster's database name).
    void FindMonstersByDbName(const std::string& word, std::vector<NaviTarget>& results) const;

private:
    int index_ = 0;
    int type_ = 0;
    std::string name_;
    std::string displayName_;
    int width_ = 0;
    int height_ = 0;
    uint8_t visited_ = 0;
    std::vector<CNavi_Object*> npcs_;      // owned
    std::vector<CNavi_Object*> monsters_;  // owned
    std::vector<CNavi_Link*> links_;       // owned
};
