// The party board: one board per world, kept in memory and written whole to
// the data folder after each change; pages of ten; one recruitment per
// account.
#include <httplib.h>
#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PracticeWeb.h"
#include "RouteFields.h"

namespace tal::practiceweb {

namespace {

constexpr int kPageSize = 10;
// Boards kept in memory (the least recently used goes: each is in its file
// already), worlds with a board on disk, and the text one record keeps.
constexpr size_t kMaxWorlds = 16;
constexpr size_t kMaxBoardFiles = 64;
// Both limits count bytes of the raw field, so a character that takes three bytes uses up three of
// the 24.
constexpr size_t kMaxMemoBytes = 1024, kMaxNameBytes = 24;

// One instance is shared by all the party handlers. The mutex guards the map and the counter, and
// a pointer handed out by Records() is good only while that mutex is held, since a later call may
// drop the world it points into.
struct Board {
    struct World {
        Json::Value records;  // an array
        // The value of `uses` at the last access; the world with the smallest one is dropped
        // first.
        uint64_t used = 0;
    };
    std::mutex mutex;
    std::map<std::string, World> worlds;  // by world key
    uint64_t uses = 0;
};

// The map in memory and the file both go by WorldKey(), so they cannot disagree about which world
// a board belongs to.
std::string BoardFile(const std::string& world) { return "party/" + WorldKey(world) + ".json"; }

// Zero stands for a field ReadId() does not accept, so callers treat 0 as "no account given".
uint32_t Number(const httplib::Request& req, const char* name) {
    uint32_t id = 0;
    return ReadId(req, name, id) ? id : 0;
}

// More than six characters are turned away before strtol, so the result lies between -99999 and
// 999999 and fits the cast. Text with anything after the number, such as "12a", gives the
// fallback.
int32_t Level(const httplib::Request& req, const char* name, int32_t fallback) {
    const std::string text = PracticeWeb::FieldText(req, name);
    if (text.empty() || text.size() > 6) return fallback;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    return (end && *end == 0) ? static_cast<int32_t>(n) : fallback;
}

// Exactly "1" counts as set; a missing field or any other text is unset.
bool Set(const httplib::Request& req, const char* name) { return PracticeWeb::FieldText(req, name) == "1"; }

// The world's records, read from its file on first use. A world nobody
// posted to has none (null), and gets a board only for a post (`make`)
// while the worlds on disk are fewer than their bound.
Json::Value* Records(Board& board, PracticeWeb& web, const std::string& world, bool make) {
    auto it = board.worlds.find(WorldKey(world));
    if (it == board.worlds.end()) {
        Json::Value records(Json::arrayValue);
        // A stored file that does not parse as an array leaves `records` an empty array, and the
        // quota is asked only when there is no file.
        if (auto stored = web.ReadData(BoardFile(world))) {
            Json::Value parsed;
            Json::Reader reader;
            if (reader.parse(*stored, parsed) && parsed.isArray()) records = parsed;
        } else if (!make || !web.WithinQuota("party", ".json", BoardFile(world), kMaxBoardFiles)) {
            // Leaves before anything is cached, so listing an unknown world neither takes a slot
            // nor pushes out another board.
            return nullptr;
        }
        const auto earlier = [](const auto& a, const auto& b) { return a.second.used < b.second.used; };
        // Room is made before the new board goes in: it enters with `used` at 0 and would
        // otherwise be the smallest, dropping itself.
        if (board.worlds.size() >= kMaxWorlds)
            board.worlds.erase(std::min_element(board.worlds.begin(), board.worlds.end(), earlier));
        it = board.worlds.emplace(WorldKey(world), Board::World{std::move(records)}).first;
    }
    // A counter rather than a clock, so no two boards share a stamp and the order of use is exact.
    it->second.used = ++board.uses;
    return &it->second.records;
}

// Callers hold the board's mutex, so files are written in the same order as the changes in memory.
void Store(PracticeWeb& web, const std::string& world, const Json::Value& records) {
    web.WriteData(BoardFile(world), Json::FastWriter().write(records));
}

// Returns the first match or -1. Adding replaces an account's record and changing refuses an
// account that has one, so these routes never create a second record for an AID.
int FindByAid(const Json::Value& records, uint32_t aid) {
    for (Json::ArrayIndex i = 0; i < records.size(); ++i)
        if (records[i]["AID"].asUInt() == aid) return static_cast<int>(i);
    return -1;
}

std::string Reply(const Json::Value& root) { return Json::FastWriter().write(root); }

// The caller names the member because replies to add, del and change carry "Result" while those to
// list, search and get carry "Type".
void Refuse(httplib::Response& res, const char* key) {
    Json::Value root;
    root[key] = 3;
    PracticeWeb::Json(res, Reply(root), 403);
}

// Every condition given must hold, and a field left out does not narrow the search.
bool Matches(const Json::Value& r, const httplib::Request& req) {
    const int32_t minLv = Level(req, "MinLV", 0), maxLv = Level(req, "MaxLV", 999);
    // The two level ranges need only overlap: a record for 50 to 70 matches a search for 60 to 99,
    // but not one for 71 to 99, as 70 < 71.
    if (r["MaxLV"].asInt() < minLv || r["MinLV"].asInt() > maxLv) return false;
    // Asking for Healer and Dealer keeps only records that have both set.
    for (const char* role : {"Tanker", "Healer", "Dealer", "Assist"})
        if (Set(req, role) && r[role].asInt() == 0) return false;
    const int32_t type = Level(req, "Type", 0);
    if (type != 0 && r["Type"].asInt() != type) return false;
    const std::string memo = PracticeWeb::FieldText(req, "Memo");
    // A plain substring search over bytes, so upper and lower case differ.
    return memo.empty() || r["Memo"].asString().find(memo) != std::string::npos;
}

void Page(httplib::Response& res, const std::vector<Json::Value>& found, int32_t page) {
    // Rounds up: 23 records give (23 + 9) / 10 = 3 pages, and none still gives one empty page.
    const int total = std::max<int>(1, (static_cast<int>(found.size()) + kPageSize - 1) / kPageSize);
    // A page out of range shows the nearest one, and `page - 1` below cannot go negative.
    page = std::clamp(page, 1, total);
    Json::Value root;
    root["Type"] = 1;
    root["totalPage"] = total;
    root["data"] = Json::Value(Json::arrayValue);
    // Page 3 of 23 records runs from index 20 and ends at 22, where the list does.
    for (size_t i = static_cast<size_t>(page - 1) * kPageSize; i < found.size() && i < static_cast<size_t>(page) * kPageSize; ++i)
        root["data"].append(found[i]);
    PracticeWeb::Json(res, Reply(root));
}

}  // namespace

void AddPartyRoutes(PracticeWeb& web) {
    // Each handler captures a copy of this pointer, so the board lives as long as the handlers
    // stored in the service.
    auto board = std::make_shared<Board>();

    web.Post("/party/add", [board](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        if (!w.TokenValid(req)) return Refuse(res, "Result");
        const std::string world = PracticeWeb::FieldText(req, "WorldName");
        // Built from named fields only, so nothing else in the form reaches the file.
        Json::Value r;
        r["AID"] = Number(req, "AID");
        r["GID"] = Number(req, "GID");
        r["CharName"] = PracticeWeb::FieldText(req, "CharName");
        for (const char* role : {"Tanker", "Healer", "Dealer", "Assist"}) r[role] = Set(req, role) ? 1 : 0;
        r["MinLV"] = Level(req, "MinLV", 0);
        // With both levels left out the record spans 0 to 999, the same defaults Matches() uses
        // for a search.
        r["MaxLV"] = Level(req, "MaxLV", 999);
        r["Type"] = Level(req, "Type", 0);
        r["Memo"] = PracticeWeb::FieldText(req, "Memo");
        if (r["CharName"].asString().size() > kMaxNameBytes || r["Memo"].asString().size() > kMaxMemoBytes)
            return PracticeWeb::Json(res, R"({"Result":2})");
        // A recruitment goes under the caller's own character's name: one
        // whose character the practice server has not seen on the map posts none.
        const auto facts = w.FactsOf(r["AID"].asUInt());
        if (!facts) return Refuse(res, "Result");
        if (facts->name != r["CharName"].asString()) return PracticeWeb::Json(res, R"({"Result":2})");
        std::lock_guard<std::mutex> lock(board->mutex);
        Json::Value* held = Records(*board, w, world, true);
        // Null here means the world has no file yet and the number of board files has reached its
        // bound.
        if (!held) return PracticeWeb::Json(res, R"({"Result":2})");
        Json::Value& records = *held;
        const int at = FindByAid(records, r["AID"].asUInt());
        if (at >= 0)
            records[at] = r;  // one recruitment per account: a new one replaces it
        else
            records.append(r);
        Store(w, world, records);
        PracticeWeb::Json(res, R"({"Result":1})");
    });

    // Shared by list and search; `search` only switches the filter on.
    auto list = [board](const httplib::Request& req, httplib::Response& res, PracticeWeb& w, bool search) {
        if (!w.TokenValid(req)) return Refuse(res, "Type");
        std::lock_guard<std::mutex> lock(board->mutex);
        const Json::Value* held = Records(*board, w, PracticeWeb::FieldText(req, "WorldName"), false);
        // The reference binds to a temporary, a copy of the board or an empty array, and keeps it
        // alive to the end of the scope.
        const Json::Value& records = held ? *held : Json::Value(Json::arrayValue);
        std::vector<Json::Value> found;
        for (const Json::Value& r : records)
            if (!search || Matches(r, req)) found.push_back(r);
        Page(res, found, Level(req, "page", 1));
    };
    web.Post("/party/list", [list](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        list(req, res, w, false);
    });
    web.Post("/party/search", [list](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        list(req, res, w, true);
    });

    web.Post("/party/get", [board](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        if (!w.TokenValid(req)) return Refuse(res, "Type");
        std::lock_guard<std::mutex> lock(board->mutex);
        const Json::Value* held = Records(*board, w, PracticeWeb::FieldText(req, "WorldName"), false);
        const Json::Value& records = held ? *held : Json::Value(Json::arrayValue);
        const int at = FindByAid(records, Number(req, "AID"));
        Json::Value root;
        root["Type"] = 1;
        // An account without a recruitment gets "data" as null, not an error.
        root["data"] = at >= 0 ? records[at] : Json::Value();
        PracticeWeb::Json(res, Reply(root));
    });

    // A player removes only his own recruitment.
    web.Post("/party/del", [board](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        if (!w.TokenValid(req)) return Refuse(res, "Result");
        const uint32_t aid = Number(req, "AID");
        // TokenValid() has tied AID to the token, so requiring MasterAID to equal it limits
        // removal to the caller's own record.
        if (Number(req, "MasterAID") != aid) return PracticeWeb::Json(res, R"({"Result":2})");
        const std::string world = PracticeWeb::FieldText(req, "WorldName");
        std::lock_guard<std::mutex> lock(board->mutex);
        Json::Value* held = Records(*board, w, world, false);
        const int at = held ? FindByAid(*held, aid) : -1;
        if (at < 0) return PracticeWeb::Json(res, R"({"Result":2})");
        Json::Value& records = *held;
        Json::Value removed;
        // Later records move down one place, so the order of the board is kept.
        records.removeIndex(static_cast<Json::ArrayIndex>(at), &removed);
        Store(w, world, records);
        PracticeWeb::Json(res, R"({"Result":1})");
    });

    web.Post("/party/change", [board](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        if (!w.TokenValid(req)) return Refuse(res, "Result");
        const std::string world = PracticeWeb::FieldText(req, "WorldName");
        const uint32_t toAid = Number(req, "To_AID");
        std::lock_guard<std::mutex> lock(board->mutex);
        Json::Value* held = Records(*board, w, world, false);
        const int at = held ? FindByAid(*held, Number(req, "AID")) : -1;
        // A missing board, no recruitment of the caller's and an absent To_AID all get the same
        // answer.
        if (at < 0 || toAid == 0) return PracticeWeb::Json(res, R"({"Result":2})");
        // The recruitment goes only to a member of the caller's own party, under that member's name.
        const auto mine = w.FactsOf(Number(req, "AID")), theirs = w.FactsOf(toAid);
        if (!mine || !theirs || theirs->partyLeader != mine->partyLeader ||
            theirs->name != PracticeWeb::FieldText(req, "To_CharName"))
            return PracticeWeb::Json(res, R"({"Result":2})");
        Json::Value& records = *held;
        // Another account's recruitment is never removed or taken over from here.
        if (const int other = FindByAid(records, toAid); other >= 0 && other != at)
            return PracticeWeb::Json(res, R"({"Result":2})");
        // Only the owner's three fields change; levels, roles, type and memo pass on as they were.
        // `r` refers into the board, so Store() writes the new owner.
        Json::Value& r = records[static_cast<Json::ArrayIndex>(at)];
        r["AID"] = toAid;
        r["GID"] = Number(req, "To_GID");
        r["CharName"] = PracticeWeb::FieldText(req, "To_CharName");
        Store(w, world, records);
        PracticeWeb::Json(res, R"({"Result":1})");
    });
}

}  // namespace tal::practiceweb
