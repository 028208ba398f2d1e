// The display name of every class id: player jobs, NPCs, monsters,
// homunculi and mercenaries.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/JobNameLists.h"
#include "gamestate/LookWords.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "foundation/MissingNames.h"

#include <string>
#include <utility>

namespace {

using tal::looks::JobWord;

// The monsters' class ids, below the second range of player jobs.
constexpr int kFirstMonsterClass = 1000;
// The first id past the range in which GetJobName reports a missing name, so 3999 is still
// reported and 4000 is not.
constexpr int kFirstAdvancedJob = 4000;

// Later calls overwrite earlier ones, which is how the service lists replace fixed names. Ids
// outside the table are skipped, so a row cannot enlarge it.
void Store(std::vector<std::string>& names, const JobWord* list, size_t count) {
    for (size_t i = 0; i < count; ++i)
        for (int id = list[i].first; id <= list[i].last; ++id)
            if (id >= 0 && size_t(id) < names.size()) names[size_t(id)] = list[i].word;
}

}  // namespace

void CGameState::BuildJobNameTable() {
    using namespace tal::looks;
    JobNameTables& t = m_lookNames.jobNames;
    // Every id starts with a filler that is not empty. An id that no list names, or whose Lua call
    // fails, therefore shows this word and not a blank.
    t.names.assign(kJobNameCount, "Glubby");
    Store(t.names, kFixedJobNames, kFixedJobNamesCount);

    t.female.clear();
    t.female[4050] = "Revenant";
    t.female[4046] = "Stormfist Girl";
    t.sex99.clear();
    static constexpr std::pair<int, int> kSex99Messages[] = {{23, 1682},   {4046, 3388}, {4047, 1686}, {4048, 1686},
                                                              {4049, 1687}, {4239, 3570}, {4243, 3570}, {4240, 3571}};
    // The message texts are copied into the map, so the messages must be loaded before the table
    // is built.
    for (const auto& [job, message] : kSex99Messages) t.sex99[job] = MsgStr(message);

    // Has to follow the fixed names, since each case overwrites some of them. Other service types
    // keep the fixed names as they are.
    switch (tal::GetGameStateHost().GetServiceType()) {
        case 0:
            Store(t.names, kJobNamesService0, kJobNamesService0Count);
            // GetJobName asks the female map before the common table, so the service list alone
            // would leave "Stormfist Girl" in place.
            t.female[4046] = kStormfistGirlHome;
            break;
        case 1: Store(t.names, kJobNamesService1, kJobNamesService1Count); break;
        case 2: Store(t.names, kJobNamesService2, kJobNamesService2Count); break;
        case 6:
            Store(t.names, kJobNamesService6, kJobNamesService6Count);
            Store(t.names, kJobNamesService19, kJobNamesService19Count);
            break;
        case 7: Store(t.names, kJobNamesService7, kJobNamesService7Count); break;
        case 19: Store(t.names, kJobNamesService19, kJobNamesService19Count); break;
        default: break;
    }

    CLuaMgr* lua = GetLuaMgr();
    static constexpr std::pair<int, int> kLuaRanges[] = {{45, 125}, {400, 999}, {1001, 3998}, {10000, 19998},
                                                          {20021, 31999}};
    for (const auto& [first, last] : kLuaRanges)
        for (int id = first; id <= last; ++id) {
            // A fresh string for each id keeps one class's name from reaching the next. The index
            // below is not checked, so kJobNameCount must be greater than 31999, the last id of
            // the ranges.
            std::string name;
            if (CallLuaFunction(lua, "ReqJobName", "d>s", id, &name)) t.names[size_t(id)] = name;
        }

    Store(t.names, kCompanionJobNames, kCompanionJobNamesCount);
    InitSkillValueTables();
}

const char* CGameState::GetJobName(int job, int sex) {
    const JobNameTables& t = m_lookNames.jobNames;
    // Sex matters only for the ids in these two ranges. Sex -1 stands for the own character's sex,
    // and a job missing from the chosen map falls back to the common name: with the fixed lists,
    // 4046 gives "Stormfist Girl" for sex 0 and "Stormfist Boy" for sex 1.
    if ((job >= 0 && job <= 30) || (job >= 4001 && job <= 4300)) {
        const std::map<int, std::string>* names = nullptr;
        if (sex == 0 || (sex == -1 && GetSex() == 0))
            names = &t.female;
        else if (sex == 99)
            names = &t.sex99;
        if (names) {
            auto it = names->find(job);
            if (it != names->end()) return it->second.c_str();
        }
    }
    // An id outside the table gives "" and not null. The pointer leads into the table's own
    // strings, so it must not be kept across a rebuild.
    const char* name = job >= 0 && size_t(job) < t.names.size() ? t.names[size_t(job)].c_str() : "";
    // A monster's class names its sprite: one the table lacks is drawn as nothing.
    if (!*name && job >= kFirstMonsterClass && job < kFirstAdvancedJob)
        tal::LogMissingName("the job name table", "class " + std::to_string(job));
    return name;
}
