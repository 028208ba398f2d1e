// Monster motions and monster and pet talk lines, chosen from the three
// markup trees; the shown text is the speaker's name and the line.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/MonsterTalkTables.h"
#include "foundation/StringUtils.h"
#include "script/TextScramble.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tal::monsters;

// The data files hold element names in their rewritten form.
const MarkupNode* FindNamed(const MarkupNode* parent, std::string name, int serviceType) {
    // A null parent is accepted so that lookups can be nested: one missing level makes the levels
    // below it null too, and callers need to test only the last result.
    if (!parent || name.empty()) return nullptr;
    // The name is rewritten in place, which is why it is taken by value.
    UnscrambleText(name, serviceType);
    return parent->FindChild(name);
}

// Decimal, as the data writers mean it; garbage reads 0 and an out-of-range
// number is clamped instead of overflowing.
int ToInt(const std::string& text) {
    // Where long has 32 bits strtol does the clamping itself; where it has 64 the two tests below
    // do it.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The first element's text and those of its later siblings of the same name.
std::vector<const std::string*> CollectLines(const MarkupNode* first) {
    // The pointers lead into the markup tree and hold only while its nodes do. A null first
    // element gives an empty list.
    std::vector<const std::string*> lines;
    for (const MarkupNode* n = first; n; n = n->FindNext(n->Name())) lines.push_back(&n->GetText());
    return lines;
}

// The list must not be empty, since the remainder would then divide by zero; both talk makers
// return before this call when no line was found.
const std::string& PickLine(const std::vector<const std::string*>& lines) {
    return *lines[static_cast<size_t>(std::rand()) % lines.size()];
}

// The search goes on behind the inserted text, so a replacement that contains the word is not
// replaced again without end. The word itself must not be empty.
void ReplaceAll(std::string& text, const std::string& word, const std::string& replacement) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + replacement.size()))
        text.replace(at, word.size(), replacement);
}

}  // namespace

// Looks up table, lower-case monster name and "_" plus the action number, so action 5 is the
// element "_5". Without that element the result is -1 and loopType keeps the caller's value; an
// element lacking either child gives 0 for both.
int CGameState::GetMonsterAction(const std::string& monsterName, int action, int& loopType) {
    const int service = tal::GetGameStateHost().GetServiceType();
    const MarkupNode* table = FindNamed(&m_markupTrees.monsterSkillInfo, "Monster_Action_Table", service);
    std::string lowered = monsterName;
    StrLowerMbcs(lowered);
    const MarkupNode* monster = FindNamed(table, lowered, service);
    const MarkupNode* entry = FindNamed(monster, "_" + std::to_string(action), service);
    if (!entry) return -1;
    const MarkupNode* motion = FindNamed(entry, "action", service);
    const MarkupNode* loop = FindNamed(entry, "loopType", service);
    if (!motion || !loop) {
        loopType = 0;
        return 0;
    }
    loopType = ToInt(loop->GetText());
    return ToInt(motion->GetText());
}

// Descends from the table to the class, the situation and, for skill situations, the skill id,
// then picks one of the equally named lines at random. A step that fails leaves the text empty.
void CGameState::MakeMonsterTalk(int monsterJob, int situation, int skillId, std::string& out, uint32_t speakerId) {
    out.clear();
    const int service = tal::GetGameStateHost().GetServiceType();
    const MarkupNode* table = FindNamed(&m_markupTrees.monsterTalk, "enemy_monster_talk_table", service);
    const std::vector<std::string>& jobNames = m_lookNames.jobNames.names;
    if (!table || monsterJob < 0 || size_t(monsterJob) >= jobNames.size()) return;
    std::string className = jobNames[size_t(monsterJob)];
    StrLowerMbcs(className);
    const char* situationName = MonsterSituationName(situation);
    // This must come before the lookup, as a std::string may not be built from a null pointer.
    if (!situationName) return;
    const MarkupNode* node = FindNamed(FindNamed(table, className, service), situationName, service);
    // Situations 1 to 3 are "castskill", "useskill" and "skillattacked"; their lines lie one level
    // deeper, under the skill id.
    const bool skillSituation = situation >= 1 && situation <= 3;
    if (skillSituation) node = FindNamed(node, std::to_string(skillId), service);
    const std::vector<const std::string*> lines = CollectLines(node);
    if (lines.empty()) return;
    const std::string line = PickLine(lines);
    FormatMonsterTalk(line, out, speakerId, false);
}

// Unknown classes, grades and situations are looked up under fallback names, so only an element
// missing from the tree leaves the text empty. The result is the bare line, without a speaker.
void CGameState::MakePetTalk(int petJob, int hungerGrade, int situation, std::string& out) {
    out.clear();
    const int service = tal::GetGameStateHost().GetServiceType();
    const MarkupNode* node = FindNamed(&m_markupTrees.petTalk, "monster_talk_table", service);
    node = FindNamed(node, PetTalkNameOf(petJob), service);
    node = FindNamed(node, HungerGradeName(hungerGrade), service);
    node = FindNamed(node, PetSituationName(situation), service);
    const std::vector<const std::string*> lines = CollectLines(node);
    if (lines.empty()) return;
    out = PickLine(lines);
    // Only the picked copy is unscrambled; the tree keeps its stored form.
    UnscrambleText(out, service);
}

// One tab at either end of the line is dropped: "\tHello\t" spoken by "Momo" becomes "Momo :
// Hello".
void CGameState::FormatMonsterTalk(const std::string& line, std::string& out, uint32_t speakerId, bool substitute) {
    std::string text = !line.empty() && line[0] == '\t' ? line.substr(1) : line;
    if (substitute)
        for (size_t i = 0; i < kFemaleAddressPairCount; ++i)
            ReplaceAll(text, kFemaleAddressPairs[i].word, kFemaleAddressPairs[i].replacement);

    std::string name = tal::GetGameStateHost().GetActorName(speakerId);
    // The own pet's record stands in when the host has no name for the speaker. The id is tested
    // against -1 first because, cast to unsigned, it would match speaker 0xFFFFFFFF.
    if (name.empty() && m_pet.id != -1 && speakerId == static_cast<uint32_t>(m_pet.id)) name = m_pet.NameText();
    // A pet without a name in its record has nothing to be shown under either.
    if (name.empty()) {
        out.clear();
        return;
    }
    out = name + " : " + text;
    if (!out.empty() && out.back() == '\t') out.pop_back();
}
