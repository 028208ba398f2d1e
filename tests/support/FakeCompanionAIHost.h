/*
 * The AI under test reaches this world through the installed host: it asks about actors, vitals
 * and cells, and sends back commands and requests. Questions are answered from public fields that
 * the test fills beforehand, and requests are appended to vectors that the test reads afterwards.
 * Some state runs in both directions, such as pending states, attack times and commands, where a
 * setter changes what the matching getter answers next.
 */
#pragma once
// A companion-AI host over a small fake world: actors by id, the player's
// companions and values, reachable cells, and a record of every request the
// AI made of the game mode and the actors. Installs itself while it lives.
#include "script/CompanionAIHost.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace tal::test {

// Keep one instance alive at a time: a later one replaces the earlier, and the destructor of
// either leaves no host installed.
class FakeCompanionAIHost : public CompanionAIHost {
public:
    // The defaulted comparison lets a test match a whole recorded request against an expected one
    // in a single check.
    struct ModeMsg {
        int message, arg1, arg2, arg3, arg4;
        bool operator==(const ModeMsg&) const = default;
    };
    struct CellSkill {
        int skillId, x, y, level;
        bool operator==(const CellSkill&) const = default;
    };

    FakeCompanionAIHost() { SetCompanionAIHost(this); }
    ~FakeCompanionAIHost() override { SetCompanionAIHost(nullptr); }
    FakeCompanionAIHost(const FakeCompanionAIHost&) = delete;
    FakeCompanionAIHost& operator=(const FakeCompanionAIHost&) = delete;

    // Puts an actor into the world (the player's actor is kept apart).
    AIActor& Add(uint32_t id, int cellX, int cellY) {
        // Adding an id twice moves the existing actor and keeps its other fields. The returned
        // reference stays good while more actors are added, because a map does not move its
        // entries.
        AIActor& a = actors[id];
        a.id = id;
        a.cellX = cellX;
        a.cellY = cellY;
        return a;
    }

    uint32_t GetPlayerId() override { return player.id; }
    // Here and in the other calls that take it, `kind` indexes a two-element array unchecked, so
    // it must be 0 or 1.
    uint32_t GetCompanionId(int kind) override { return companionIds[kind]; }
    // Unset slots hold 0, so id 0 counts as a companion until both slots are filled.
    bool IsCompanionId(uint32_t id) override { return id == companionIds[0] || id == companionIds[1]; }
    AIVitals GetPlayerVitals() override { return playerVitals; }
    AIVitals GetCompanionVitals(int kind) override { return vitals[kind]; }
    AIAttackTiming GetAttackTiming(int kind) override { return timing[kind]; }
    void SetLastAttackRequest(int kind, uint32_t time) override { timing[kind].lastRequest = time; }
    int GetPendingState(int kind) override { return pending[kind]; }
    void SetPendingState(int kind, int value) override { pending[kind] = value; }
    int GetHomunJob() override { return homunJob; }
    bool IsUserAI(int kind) override { return userAI[kind]; }
    bool IsTraceAI() override { return traceAI; }
    bool IsActivePartyMember(uint32_t id) override { return party.count(id) != 0; }
    bool IsPlayerId(uint32_t id) override { return id == player.id; }
    bool IsAllyGuild(int32_t guildId) override { return allyGuilds.count(guildId) != 0; }
    // The range is 0 to 999, so the default homunJob of 6001 is not a player job.
    bool IsPlayerJob(int job) override { return job >= 0 && job < 1000; }
    bool IsListedSkill(int skillId) override { return skillRanges.count(skillId) != 0; }
    bool IsHomunSkill(int skillId) override { return skillId >= 8001 && skillId <= 8099; }
    bool IsMercenarySkill(int skillId) override { return skillId >= 8201 && skillId <= 8299; }
    // The same map decides whether a skill is listed and what its range is, for either kind of
    // companion. On false, `range` is left as the caller had it.
    bool GetCompanionSkillRange(int, int skillId, int& range) override {
        auto it = skillRanges.find(skillId);
        if (it == skillRanges.end()) return false;
        range = it->second;
        return true;
    }
    bool IsSkillInSecondList(int skillId) override { return secondList.count(skillId) != 0; }

    // Ids come out in ascending order, whatever the order of adding. The player is missing from
    // them unless the test also adds that id.
    std::vector<uint32_t> GetActorIds() override {
        std::vector<uint32_t> ids;
        for (const auto& [id, actor] : actors) ids.push_back(id);
        return ids;
    }
    // Hands out a copy, so a change the caller makes to it does not reach the world. An unknown id
    // leaves `out` alone.
    bool FindActor(uint32_t id, AIActor& out) override {
        auto it = actors.find(id);
        if (it == actors.end()) return false;
        out = it->second;
        return true;
    }
    bool FindPlayerActor(AIActor& out) override {
        out = player;
        return true;
    }
    bool IsMarkedActor(uint32_t id) override { return marked.count(id) != 0; }
    // `which` counts from 1, so 1 to 4 select entries 0 to 3.
    bool GetMapKindFlag(int which) override { return mapKind[which - 1]; }
    bool HasHomunTargets() override { return homunTargets; }

    void ResetActorState(uint32_t id) override {
        // The check keeps the index operator from creating an actor for an unknown id; the counter
        // below still counts that call.
        if (actors.count(id)) actors[id].state = 0;
        ++stateResets;
    }
    void PlayAction(uint32_t id, int action, int argument) override { actions.push_back({id, action, argument}); }
    // A slot that was never set yields a default command, and reading it also adds that entry to
    // `commands`.
    AICommand GetAIMsg(uint32_t id, int kind, bool reserved) override { return commands[{id, kind, reserved}]; }
    void SetAIMsg(uint32_t id, int kind, bool reserved, const AICommand& c) override { commands[{id, kind, reserved}] = c; }
    void SendActorMsg(uint32_t id, int message) override { actorMsgs.push_back({id, message}); }

    // Cells of a 400 x 400 map, but for the blocked ones.
    bool IsReachableCell(int x, int y) override {
        // Coordinates run from 0 to 399: (399, 0) is reachable unless blocked, (400, 0) is not.
        return x >= 0 && y >= 0 && x < 400 && y < 400 && !blocked.count({x, y});
    }
    // The wanted cell is ignored and the preset answer is given without looking at `blocked`. With
    // no answer set, x and y stay as they were.
    bool FindReachableCellToward(int& x, int& y) override {
        if (!towardAnswer) return false;
        x = towardAnswer->first;
        y = towardAnswer->second;
        return true;
    }
    int GetSkillAttackRange(int, int) override { return skillAttackRange; }
    void SendModeMsg(int message, int a1, int a2, int a3, int a4) override { modeMsgs.push_back({message, a1, a2, a3, a4}); }
    void UseSkillOnCell(int skillId, int x, int y, int level) override { cellSkills.push_back({skillId, x, y, level}); }
    CConnection* GetConnection() override { return connection; }

    AIActor player{.id = 2000001, .cellX = 100, .cellY = 100};
    std::array<uint32_t, 2> companionIds{0, 0};
    AIVitals playerVitals;
    std::array<AIVitals, 2> vitals{};
    std::array<AIAttackTiming, 2> timing{};
    std::array<int, 2> pending{};
    int homunJob = 6001;
    std::array<bool, 2> userAI{};
    bool traceAI = false;
    std::set<uint32_t> party;
    std::set<int32_t> allyGuilds;
    std::map<int, int> skillRanges;
    std::set<int> secondList;
    std::map<uint32_t, AIActor> actors;
    std::set<uint32_t> marked;
    std::array<bool, 4> mapKind{};
    bool homunTargets = true;
    std::set<std::pair<int, int>> blocked;
    std::optional<std::pair<int, int>> towardAnswer;  // the cell FindReachableCellToward finds
    int skillAttackRange = 0;
    CConnection* connection = nullptr;

    int stateResets = 0;
    std::vector<std::tuple<uint32_t, int, int>> actions;  // id, action, argument
    std::map<std::tuple<uint32_t, int, bool>, AICommand> commands;
    std::vector<std::pair<uint32_t, int>> actorMsgs;
    std::vector<ModeMsg> modeMsgs;
    std::vector<CellSkill> cellSkills;
};

}  // namespace tal::test
