// The per-job and per-item sprite words, built once at start-up, and the own
// name and sex they are read with.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/LookWordLists.h"
#include "gamestate/LookWords.h"
#include "script/LuaCall.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace {

using tal::looks::JobWord;

// Builds the word tables that sprite paths are made from, and holds the own name, sex and job.
// BuildJobNameTableKR fills each job table with a default or a copy of the body words, then lays
// range lists over it with this helper, where a later entry overwrites an earlier one. Headgear
// and weapon words come from Lua, so the scripts that answer for them must have run first. The
// getters afterwards only read the tables, by job slot, class or view id.
void Apply(std::vector<const char*>& table, const JobWord* list, size_t count) {
    for (size_t i = 0; i < count; ++i)
        for (int job = list[i].first; job <= list[i].last; ++job) {
            // Job 4219 folds to slot 269, so it shares its word with job 269; a job outside the
            // tables is skipped.
            const int slot = CheckedJobSlot(job);
            if (slot >= 0) table[size_t(slot)] = list[i].word;
        }
}

std::atomic<uint64_t> g_wordTableBuilds{0};

const char* At(const std::vector<const char*>& table, int index) {
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)] : "";
}

}  // namespace

void CGameState::SetCharName(const char* name) {
    // Clearing first zero-fills the array, and copying at most 63 bytes keeps the last one as
    // terminator. A null name leaves the empty text. The argument must not point into m_charName,
    // which is already blank when the copy starts.
    m_charName = {};
    if (name) std::strncpy(m_charName.data(), name, m_charName.size() - 1);
}

const char* CGameState::GetCharName() const { return m_charName.data(); }

void CGameState::SetSex(int sex) {
    // Only the lowest bit is kept, so both copies are 0 or 1 and a value of 99 becomes 1.
    m_looks.sexAuthoritative = sex & 1;
    m_looks.sex = sex & 1;
}

void CGameState::SetJob(int job) {
    // The job is stored before the refreshes so that whatever they read is already the new one.
    m_identity.job = job;
    RefreshEquipWindows();
    RefreshBasicInfo();
}

int CGameState::GetSex() {
    // The authoritative value wins whenever the cached copy has drifted, which is why this getter
    // is not const.
    if (m_looks.sex != m_looks.sexAuthoritative) m_looks.sex = m_looks.sexAuthoritative;
    return m_looks.sex;
}

void CGameState::BuildJobNameTableKR() {
    using namespace tal::looks;
    LookWordTables& t = m_lookNames.words;
    CLuaMgr* lua = GetLuaMgr();
    // The count rises before the tables are refilled and with relaxed ordering, so a new value
    // does not tell another thread that the build has finished.
    g_wordTableBuilds.fetch_add(1, std::memory_order_relaxed);

    t.bodyWords.assign(kJobSlotCount, kNoviceWord);
    Apply(t.bodyWords, kBodyWords, kBodyWordsCount);
    // The copy must follow the body list, since the change list holds only the differences.
    t.imfWords = t.bodyWords;
    Apply(t.imfWords, kImfWordChanges, kImfWordChangesCount);

    t.sexWords = {kFemaleWord, kMaleWord};
    // Styles 0 to 12 map to other file numbers: style 2 is "1" for males and "4" for females.
    // Styles 0 and 1 share a file, and from 13 on the style is its own number.
    static constexpr const char* kHumanMale[13] = {"2", "2", "1", "7", "5", "4", "3", "6", "8", "9", "10", "12", "11"};
    static constexpr const char* kHumanFemale[13] = {"2", "2", "4", "7", "1", "5", "3", "6", "12", "10", "9", "11", "8"};
    for (size_t style = 0; style < t.humanMaleHair.size(); ++style) {
        const std::string own = std::to_string(style);
        t.humanMaleHair[style] = style < 13 ? kHumanMale[style] : own;
        t.humanFemaleHair[style] = style < 13 ? kHumanFemale[style] : own;
    }
    for (size_t style = 0; style < t.felynMaleHair.size(); ++style) {
        const std::string own = style == 0 ? "1" : std::to_string(style);
        t.felynMaleHair[style] = own;
        t.felynFemaleHair[style] = own;
    }

    // Ids the script does not answer keep this default word; id 0 is emptied so that it adds no
    // headgear word.
    t.headgearWords.assign(kHeadgearCount, kChickHatWord);
    t.headgearWords[0].clear();
    for (int id = 1; id < kHeadgearCount; ++id) {
        std::string word;
        if (CallLuaFunction(lua, "ReqAccName", "d>s", id, &word)) t.headgearWords[size_t(id)] = word;
    }

    std::vector<const char*> folders = t.bodyWords;
    Apply(folders, kWeaponFolderChanges, kWeaponFolderChangesCount);
    t.weaponPairs.resize(kJobSlotCount);
    // Folder and file word are the same here, joined by a backslash.
    for (size_t slot = 0; slot < folders.size(); ++slot)
        t.weaponPairs[slot] = std::string(folders[slot]) + '\\' + folders[slot];
    // These two jobs use a file word that differs from the folder, so they are set after the loop,
    // which would overwrite them.
    for (int job : {4219, 4221}) t.weaponPairs[size_t(JobSlot(job))] = "summoner\\cart_summoner";

    t.weaponWords.assign(kWeaponClassCount, std::string());
    for (int cls = 0; cls < kWeaponClassCount; ++cls) {
        std::string word;
        if (CallLuaFunction(lua, "ReqWeaponName", "d>s", cls, &word)) t.weaponWords[size_t(cls)] = word;
    }

    t.paletteWords = t.bodyWords;
    Apply(t.paletteWords, kPaletteWordChangesHome, kPaletteWordChangesHomeCount);
    // The second list goes on top of the first, so its words win where both name a job.
    if (tal::GetGameStateHost().GetServiceType() != 0)
        Apply(t.paletteWords, kPaletteWordChangesOther, kPaletteWordChangesOtherCount);

    t.shieldSuffixes = {"", kGuardSuffix, kBucklerSuffix, kShieldSuffix, kMirrorShieldSuffix};
}

uint64_t tal::looks::WordTablesGeneration() { return g_wordTableBuilds.load(std::memory_order_relaxed); }

// The getters answer the empty text for an index outside their table: the
// indices come from packets and a path with an empty word names no file.
std::string CGameState::GetJobSprName(int slot) const { return At(m_lookNames.words.bodyWords, slot); }
std::string CGameState::GetImfJobWord(int slot) const { return At(m_lookNames.words.imfWords, slot); }

std::string CGameState::GetSexSprName(int sex) const {
    if (sex != 0 && sex != 1) return {};
    // The word is null until the tables are built, and a std::string must not be made from null.
    const char* word = m_lookNames.words.sexWords[size_t(sex)];
    return word ? word : "";
}

std::string CGameState::GetWeaponSprName(int item) {
    // The script maps the item to a weapon class; if it fails, the item id itself is tried as the
    // class.
    const int cls = GetRealWeaponId(item);
    const std::vector<std::string>& words = m_lookNames.words.weaponWords;
    return cls >= 0 && size_t(cls) < words.size() ? words[size_t(cls)] : std::string();
}

std::string CGameState::GetAccessoryWord(int headgear) const {
    const std::vector<std::string>& words = m_lookNames.words.headgearWords;
    return headgear >= 0 && size_t(headgear) < words.size() ? words[size_t(headgear)] : std::string();
}

std::string CGameState::GetShieldSuffix(int kind) const {
    const auto& suffixes = m_lookNames.words.shieldSuffixes;
    return kind >= 0 && size_t(kind) < suffixes.size() && suffixes[size_t(kind)] ? suffixes[size_t(kind)] : "";
}

std::string CGameState::GetPaletteJobWord(int slot) const { return At(m_lookNames.words.paletteWords, slot); }

std::string CGameState::GetWeaponPair(int slot) const {
    const std::vector<std::string>& pairs = m_lookNames.words.weaponPairs;
    return slot >= 0 && size_t(slot) < pairs.size() ? pairs[size_t(slot)] : std::string();
}
