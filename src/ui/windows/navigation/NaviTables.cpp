/*
 * Stores the navigation entries of each map and answers lookups on them by id, list position,
 * cell, name or class. A map owns its NPCs, monsters and links and deletes them, while edges,
 * targets and map pointers merely refer to them. Lookups scan the lists in the order of adding, so
 * the first match wins and null means none. Scroll links are the exception to a fixed map: they
 * ask the manager for the current one.
 */
#include "ui/windows/navigation/NaviTables.h"

#include "ui/windows/navigation/CNaviMgr.h"

CNavi_Object::CNavi_Object(int kind, int classWord, const char* name, const char* secondName, int x, int y,
                           CNavi_Map* map)
    : kind_(kind), classWord_(classWord), name_(name ? name : ""), secondName_(secondName ? secondName : ""),
      map_(map), x_(x), y_(y) {}

int CNavi_Object::GetClassId() const {
    // For a class word of 0x000503EA the class is 0x03EA, 1002, and the high half gives a
    // population of 5.
    if (kind_ == kNaviKindMonster || kind_ == kNaviKindBoss) return static_cast<int>(classWord_ & 0xFFFF);
    return classWord_;
}

bool CNavi_Object::SetId(int id) {
    // An id can be given once; later calls change nothing and return false.
    if (id_ != -1) return false;
    id_ = id;
    return true;
}

// The argument is ignored: a plain entry becomes kind 101 whatever is passed. Links override this.
void CNavi_Object::SetKind(int) { kind_ = kNaviKindObject; }

CNavi_Object* CNavi_Object::FindEdgeByPos(int x, int y) const {
    for (const NaviEdge& edge : edges_)
        if (edge.target && edge.target->GetPos() == std::make_pair(x, y)) return edge.target;
    return nullptr;
}

CNavi_Object* CNavi_Object::FindEdgeByDestPos(int x, int y) const {
    for (const NaviEdge& edge : edges_) {
        // The cast gives null for a null target and for one that is not a link, so both are passed
        // over.
        const auto* link = dynamic_cast<const CNavi_Link*>(edge.target);
        if (link && link->GetDestPos() == std::make_pair(x, y)) return edge.target;
    }
    return nullptr;
}

CNavi_Link::CNavi_Link(int kind, int classWord, const char* name, const char* secondName, int x, int y,
                       CNavi_Map* map, CNavi_Map* destMap, int destX, int destY)
    : CNavi_Object(kind, classWord, name, secondName, x, y, map), destMap_(destMap), destX_(destX),
      destY_(destY) {}

CNavi_Map* CNavi_Link::GetMap() const {
    // The answer follows the player, so it can differ between two calls and should not be kept.
    if (kind_ == kNaviKindScroll) return CNaviMgr::GetInstance().GetCurrentMap();
    return map_;
}

// Kinds outside 200 to 206 become 200, even the scroll kind 400; the constructor takes its kind
// unchanged.
void CNavi_Link::SetKind(int kind) { kind_ = kind >= 200 && kind <= 206 ? kind : kNaviKindWarp; }

std::string CNavi_Link::GetDestMapName() const { return destMap_ ? destMap_->GetName() : std::string(); }

CNavi_Map::CNavi_Map(int index, std::string name, std::string displayName, int width, int height, int type)
    : index_(index), type_(type), name_(std::move(name)), displayName_(std::move(displayName)), width_(width),
      height_(height) {}

CNavi_Map::~CNavi_Map() {
    for (CNavi_Object* npc : npcs_) delete npc;
    for (CNavi_Object* monster : monsters_) delete monster;
    for (CNavi_Link* link : links_) delete link;
}

// The map takes ownership. Adding one pointer twice, or to two maps, would delete it twice.
bool CNavi_Map::AddNpc(CNavi_Object* entry) {
    if (!entry) return false;
    npcs_.push_back(entry);
    return true;
}

bool CNavi_Map::AddMonster(CNavi_Object* entry) {
    if (!entry) return false;
    monsters_.push_back(entry);
    return true;
}

bool CNavi_Map::AddLink(CNavi_Link* link) {
    if (!link) return false;
    links_.push_back(link);
    return true;
}

namespace {
template <typename T>
T* NaviTableFind(const std::vector<T*>& list, int key, bool byId) {
    if (byId) {
        // Entries without an id report -1, so searching for -1 finds the first of those.
        for (T* entry : list)
            if (entry->GetId() == key) return entry;
        return nullptr;
    }
    if (key < 0 || key >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(key)];
}
}  // namespace

CNavi_Object* CNavi_Map::FindNpc(int key, bool byId) const { return NaviTableFind(npcs_, key, byId); }

CNavi_Link* CNavi_Map::FindLink(int key, bool byId) const { return NaviTableFind(links_, key, byId); }

CNavi_Object* CNavi_Map::FindNpcAt(int x, int y) const {
    for (CNavi_Object* npc : npcs_)
        if (npc->GetPos() == std::make_pair(x, y)) return npc;
    return nullptr;
}

// Maps are compared by name and positions by value; kind, class and entry names are not compared.
// Of several links with the same ends, the first is returned.
CNavi_Link* CNavi_Map::FindSameLink(CNavi_Link link) const {
    const CNavi_Map* map = link.GetMap();
    const CNavi_Map* dest = link.GetDestMap();
    for (CNavi_Link* candidate : links_) {
        const CNavi_Map* cMap = candidate->GetMap();
        const CNavi_Map* cDest = candidate->GetDestMap();
        // A candidate without either map cannot be compared by name, and the names are read
        // through these pointers.
        if (!cMap || !cDest) continue;
        if (candidate->GetPos() != link.GetPos() || candidate->GetDestPos() != link.GetDestPos()) continue;
        if (!map || !dest || cMap->GetName() != map->GetName() || cDest->GetName() != dest->GetName()) continue;
        return candidate;
    }
    return nullptr;
}

CNavi_Object* CNavi_Map::FindMonsterByName(const char* name) const {
    if (!name) return nullptr;
    for (CNavi_Object* monster : monsters_)
        if (monster->GetName() == name) return monster;
    return nullptr;
}

CNavi_Object* CNavi_Map::FindMonsterByClass(int classId) const {
    // GetClassId drops the population from the class word, so the plain class number is what must
    // be passed.
    for (CNavi_Object* monster : monsters_)
        if (monster->GetClassId() == classId) return monster;
    return nullptr;
}

void CNavi_Map::SetVisited(bool visited) {
    // For other map types the call does nothing, and IsVisited stays false.
    if (type_ == 5001) visited_ = visited ? 1 : 0;
}
