// Filling the navigation tables from the data scripts' query functions.
#include "ui/windows/navigation/CNaviMgr.h"

#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "script/LuaCall.h"
#include "script/ServiceText.h"

#include <cstdio>
#include <string>

namespace {

// The data's own ceilings on each walk.
constexpr int kNaviLoadMapLimit = 9999;
// The walks below test with `<`, so the last index asked for is 99998. NPCs, monsters and links
// each get this ceiling on their own.
constexpr int kNaviLoadEntryLimit = 99999;
constexpr int kNaviLoadLookLimit = 9999;
// Blocks advance by three, so this ceiling allows 333333 of them, the last starting at 999997.
constexpr int kNaviLoadBlockLimit = 999999;
constexpr int kNaviLoadBlockStep = 3;
constexpr int kNaviLoadScrollLimit = 200;
// Lists the data ends itself ("NULL" or 0, 0): bad data that never ends one
// must not hang start-up, so no list or block walks further than this.
constexpr int kNaviLoadPassLimit = 9999;
// Caps the entry count that a block reports about itself, since that number comes straight from
// the data and drives a loop.
constexpr int kNaviLoadBlockEntryLimit = 9999;
// Calls of the two distance phases together with their pass lists; far above
// what any world needs.
constexpr long kNaviLoadDistanceCallBudget = 4000000;
// Longer notices are cut to fit, because snprintf stops at the buffer size and still ends the text
// with a zero.
constexpr size_t kNaviLoadMessageSize = 260;

const char* const kNaviLoadErrorCaption = "Error";
const char* const kNaviLoadLookFailed = "Failed to read Link lua %d";
const char* const kNaviLoadLookCaption = "Error queryNavi_PickNpc ";
// Ends the pass list of a link when it comes as the side, and ends the scroll list when both names
// carry it.
const char* const kNaviLoadEnd = "NULL";
const char* const kNaviLoadFirstTown = "valdris";

// The format must hold exactly one integer conversion, which receives the index of the record that
// failed. Service texts passed here have to keep to that as well.
void NaviLoadFailed(const char* caption, const char* format, int index) {
    char text[kNaviLoadMessageSize];
    std::snprintf(text, sizeof text, format, index);
    tal::NoticeBox(caption, text, 0);
}

// The running count of distance calls; false once it is spent (logged once).
class NaviLoadBudget {
public:
    // Counts first and compares after, so call 4000000 still passes and call 4000001 is refused.
    // Once refused it stays refused, and every caller must then stop its walk.
    bool Spend(const char* phase) {
        if (++calls_ <= kNaviLoadDistanceCallBudget) return true;
        if (!reported_) tal::Logf("navigation data: %s ends, the distance data never ends its lists", phase);
        reported_ = true;
        return false;
    }

private:
    long calls_ = 0;
    // Both distance phases share one budget object, so if the link phase spends it, the NPC phase
    // stops at its first block without a second log line.
    bool reported_ = false;
};

// One entry record of "queryNavi_NpcInfo" or "queryNavi_MobInfo".
struct NaviLoadEntry {
    // The link walk reuses this record for the first eight values of its own query, which
    // continues with the destination.
    std::string map, name, secondName;
    int id = 0, kind = 0, classWord = 0, x = 0, y = 0;
};

// Answers false only when the call itself fails. The end of the data is a successful call with an
// empty map name, which the caller must test for.
bool NaviLoadQueryEntry(CLuaMgr* lua, const char* function, int index, NaviLoadEntry& e) {
    // In the signature the letters before `>` are the arguments and those after it the results,
    // `d` for an int and `s` for a string. The pointers must follow in the same order and type, or
    // values land in the wrong fields.
    return CallLuaFunction(lua, function, "d>sdddssdd", index, &e.map, &e.id, &e.kind, &e.classWord, &e.name,
                           &e.secondName, &e.x, &e.y);
}

// The distance blocks 1, 4, 7, ...: each names a map and how many of its
// entries follow; `eachEntry(map, b, c)` reads entry c of block b and answers
// false once the budget is spent.
template <class EachEntry>
void NaviLoadDistanceBlocks(CNaviMgr& mgr, CLuaMgr* lua, NaviLoadBudget& budget, const char* phase,
                            const char* mapFunction, const char* failedFormat, EachEntry eachEntry) {
    for (int b = 1; b < kNaviLoadBlockLimit; b += kNaviLoadBlockStep) {
        // The block query is paid for here and each entry's first query below, so the callbacks
        // only spend for their pass lists.
        if (!budget.Spend(phase)) return;
        std::string mapName;
        int count = 0;
        if (!CallLuaFunction(lua, mapFunction, "d>sd", b, &mapName, &count)) {
            // A failed call tells the user and ends this phase, while an empty map name is the
            // normal, silent end of the blocks.
            NaviLoadFailed(kNaviLoadErrorCaption, failedFormat, b);
            return;
        }
        if (mapName.empty()) return;
        CNavi_Map* map = mgr.FindMap(mapName);
        // A block for a map that was not loaded is skipped whole. The walk can go on because the
        // next block's index does not depend on this one's entry count.
        if (!map) continue;
        // Only the upper side needs a cap: a zero or negative count simply runs the loop no times.
        if (count > kNaviLoadBlockEntryLimit) count = kNaviLoadBlockEntryLimit;
        for (int c = 1; c <= count; ++c) {
            if (!budget.Spend(phase)) return;
            if (!eachEntry(*map, b, c)) return;
        }
    }
}

// Side "P": links of the same map walkable from the link's cell; side "E":
// links of the destination map walkable from the destination cell.
void NaviLoadLinkDistances(CNaviMgr& mgr, CLuaMgr* lua, NaviLoadBudget& budget) {
    // Names the phase in the log line if the budget runs out here.
    const char* const phase = "the link distances";
    NaviLoadDistanceBlocks(mgr, lua, budget, phase, "queryNavi_Distance_Map",
                           ServiceText(ServiceTextId::kNaviWarpReadFailed),
                           [&](CNavi_Map& map, int b, int c) {
        int linkId = 0;
        // Answering true for an unreadable or unknown link skips that entry only; false would end
        // the whole phase.
        if (!CallLuaFunction(lua, "queryNavi_Distance_Link", "dd>d", b, c, &linkId)) return true;
        CNavi_Link* link = map.FindLink(linkId, true);
        if (!link) return true;
        // The list ends at a failed call, at an empty or "NULL" side, or at the pass limit. In
        // each case the walker still goes on to the next entry.
        for (int p = 1; p <= kNaviLoadPassLimit; ++p) {
            if (!budget.Spend(phase)) return false;
            std::string side;
            int targetId = 0, distance = 0;
            if (!CallLuaFunction(lua, "queryNavi_Distance_Pass", "ddd>sdd", b, c, p, &side, &targetId, &distance))
                break;
            // A list without its "NULL" (nil) has ended all the same.
            if (side.empty() || side == kNaviLoadEnd) break;
            // A record "P", 12, 30 adds an edge of distance 30 to link 12 of this same map. With
            // "E" the number 12 is looked up in the destination map instead. A target that is not
            // found drops that record alone.
            if (side == "P") {
                if (CNavi_Link* target = map.FindLink(targetId, true)) link->AddEdge({target, distance});
            } else if (side == "E") {
                // Link ids are looked up per map, so the exit side must search the map the link
                // leads to.
                CNavi_Map* dest = link->GetDestMap();
                if (CNavi_Link* target = dest ? dest->FindLink(targetId, true) : nullptr)
                    link->AddExitEdge({target, distance});
            }
        }
        return true;
    });
}

// An NPC's edges: the links from whose destination cells it is walked to.
void NaviLoadNpcDistances(CNaviMgr& mgr, CLuaMgr* lua, NaviLoadBudget& budget) {
    // This phase looks up links by map and id, so the links must be loaded before it runs, and the
    // NPCs too.
    const char* const phase = "the NPC distances";
    NaviLoadDistanceBlocks(mgr, lua, budget, phase, "queryNavi_NpcDistance_Map",
                           ServiceText(ServiceTextId::kNaviNpcWarpReadFailed),
                           [&](CNavi_Map& map, int b, int c) {
        int npcId = 0;
        if (!CallLuaFunction(lua, "queryNavi_NpcDistance_Link", "dd>d", b, c, &npcId)) return true;
        CNavi_Object* npc = map.FindNpc(npcId, true);
        if (!npc) return true;
        for (int p = 1; p <= kNaviLoadPassLimit; ++p) {
            if (!budget.Spend(phase)) return false;
            std::string linkMapName;
            int linkId = 0, distance = 0;
            if (!CallLuaFunction(lua, "queryNavi_NpcDistance_Pass", "ddd>sdd", b, c, p, &linkMapName, &linkId,
                                 &distance))
                break;
            // Both values must be zero to end the list: link 7 at distance 0 is still a valid
            // record.
            if (linkId == 0 && distance == 0) break;
            // Each record names its own link map, which may differ from the NPC's map. The edge is
            // stored on the NPC and points back to the link.
            CNavi_Map* linkMap = linkMapName.empty() ? nullptr : mgr.FindMap(linkMapName);
            if (CNavi_Link* link = linkMap ? linkMap->FindLink(linkId, true) : nullptr) npc->AddEdge({link, distance});
        }
        return true;
    });
}

// Scroll links belong to no map: they are read wherever the player stands.
void NaviLoadScrolls(CNaviMgr& mgr, CLuaMgr* lua) {
    // Asks for scrolls 1 to 199 and stops earlier at the end record or at a failed call.
    for (int s = 1; s < kNaviLoadScrollLimit; ++s) {
        std::string name, destName;
        int id = 0, classWord = 0, destX = 0, destY = 0;
        if (!CallLuaFunction(lua, "queryNavi_Scroll", "d>sddsdd", s, &name, &id, &classWord, &destName, &destX,
                             &destY)) {
            NaviLoadFailed(kNaviLoadErrorCaption, ServiceText(ServiceTextId::kNaviScrollReadFailed), s);
            return;
        }
        // One "NULL" name alone does not end the list; such a record goes on to the destination
        // lookup.
        if (name == kNaviLoadEnd && destName == kNaviLoadEnd) return;
        CNavi_Map* dest = destName.empty() ? nullptr : mgr.FindMap(destName);
        // Tested before the link is created, so a skipped scroll leaves nothing allocated.
        if (!dest) continue;
        // A scroll has no source map and no source cell, hence the null map and 0, 0. Only the
        // destination side carries a position.
        auto* link = new CNavi_Link(kNaviKindScroll, classWord, name.c_str(), nullptr, 0, 0, nullptr, dest, destX,
                                    destY);
        link->SetId(id);
        mgr.AddScrollLink(link);
        link->ClearExitEdges();
        // These passes do not draw on the distance budget. The two limits bound them instead, at
        // 199 times 9999, or 1989801 calls.
        for (int p = 1; p <= kNaviLoadPassLimit; ++p) {
            int targetId = 0, distance = 0;
            if (!CallLuaFunction(lua, "queryNavi_Scroll_Pass", "dd>dd", s, p, &targetId, &distance)) break;
            if (targetId == 0 && distance == 0) break;
            // The walk begins where the scroll sets the player down, so targets are searched in
            // the destination map and kept as exit edges.
            if (CNavi_Link* target = dest->FindLink(targetId, true)) link->AddExitEdge({target, distance});
        }
    }
}

}  // namespace

// The order of the stages matters: entries and links need the maps, looks need the NPCs, and
// distances and scrolls need the links. A failed query shows a notice and ends only its own table,
// later stages work with what was read, and the result is true all the same.
bool CNaviMgr::LoadNaviTables(CLuaMgr* lua) {
    ClearNaviTables();

    // Maps.
    for (int i = 1; i < kNaviLoadMapLimit; ++i) {
        std::string name, display;
        int type = 0, width = 0, height = 0;
        if (!CallLuaFunction(lua, "queryNavi_MapInfo", "d>ssddd", i, &name, &display, &type, &width, &height)) {
            NaviLoadFailed(kNaviLoadErrorCaption, ServiceText(ServiceTextId::kNaviMapReadFailed), i);
            break;
        }
        if (name.empty()) break;
        // The count is taken before the map is added, so with five maps held the sixth is created
        // with 5.
        AddMap(new CNavi_Map(GetMapCount(), name, display, width, height, type));
    }

    // NPCs, then monsters (level in x, attribute word in y).
    struct EntryPhase {
        const char* function;
        const char* failure;
        bool monsters;
    };
    // Both queries return records of the same shape, so one loop serves them and the flag only
    // picks the list an entry joins.
    const EntryPhase phases[] = {{"queryNavi_NpcInfo", ServiceText(ServiceTextId::kNaviNpcReadFailed), false},
                                 {"queryNavi_MobInfo", ServiceText(ServiceTextId::kNaviMonsterReadFailed), true}};
    for (const EntryPhase& phase : phases) {
        for (int i = 1; i < kNaviLoadEntryLimit; ++i) {
            // A fresh record on each turn keeps values of the previous entry from leaking into
            // this one.
            NaviLoadEntry e;
            if (!NaviLoadQueryEntry(lua, phase.function, i, e)) {
                NaviLoadFailed(kNaviLoadErrorCaption, phase.failure, i);
                break;
            }
            if (e.map.empty()) break;
            CNavi_Map* map = FindMap(e.map);
            // An entry on an unknown map is dropped without ending the walk; only an empty map
            // name ends it.
            if (!map) continue;
            auto* entry = new CNavi_Object(e.kind, e.classWord, e.name.c_str(), e.secondName.c_str(), e.x, e.y, map);
            entry->SetId(e.id);
            if (phase.monsters)
                map->AddMonster(entry);
            else
                map->AddNpc(entry);
        }
    }

    // Links between maps.
    for (int i = 1; i < kNaviLoadEntryLimit; ++i) {
        NaviLoadEntry e;
        std::string destName;
        int destX = 0, destY = 0;
        // The first eight results match the entry record, then come the destination map's name and
        // its cell.
        if (!CallLuaFunction(lua, "queryNavi_LinkInfo", "d>sdddssddsdd", i, &e.map, &e.id, &e.kind, &e.classWord,
                             &e.name, &e.secondName, &e.x, &e.y, &destName, &destX, &destY)) {
            NaviLoadFailed(kNaviLoadErrorCaption, ServiceText(ServiceTextId::kNaviLinkReadFailed), i);
            break;
        }
        if (e.map.empty()) break;
        CNavi_Map* map = FindMap(e.map);
        CNavi_Map* dest = FindMap(destName);
        // A link needs both of its ends, so it is dropped if either map was not loaded.
        if (!map || !dest) continue;
        auto* link = new CNavi_Link(e.kind, e.classWord, e.name.c_str(), e.secondName.c_str(), e.x, e.y, map, dest,
                                    destX, destY);
        link->SetId(e.id);
        map->AddLink(link);
    }

    // The NPCs' looks, matched by cell.
    for (int i = 1; i < kNaviLoadLookLimit; ++i) {
        std::string mapName;
        int x = 0, y = 0, look[9] = {};
        if (!CallLuaFunction(lua, "queryNavi_PickNpc", "d>sddddddddddd", i, &mapName, &x, &y, &look[0], &look[1],
                             &look[2], &look[3], &look[4], &look[5], &look[6], &look[7], &look[8])) {
            NaviLoadFailed(kNaviLoadLookCaption, kNaviLoadLookFailed, i);
            break;
        }
        if (mapName.empty()) break;
        CNavi_Map* map = FindMap(mapName);
        // Looks carry no NPC id, only a map and cell, so a record whose cell holds no NPC is
        // ignored.
        CNavi_Object* npc = map ? map->FindNpcAt(x, y) : nullptr;
        if (!npc) continue;
        for (int k = 0; k < 9; ++k) npc->looks[k] = look[k];
    }

    // One object for both phases, so the call limit covers their sum and not each phase alone.
    NaviLoadBudget budget;
    NaviLoadLinkDistances(*this, lua, budget);
    NaviLoadNpcDistances(*this, lua, budget);
    NaviLoadScrolls(*this, lua);

    // Lookup needs the loaded maps, so this comes after them. The current map is null if no map of
    // that name was loaded.
    currentMap_ = FindMap(kNaviLoadFirstTown);
    return true;
}
