// Sprite, action, palette and layer-order file names of a character's
// layers, made from the look words. The UI resource manager of the actor
// layer reaches them through these operations. An empty name means that the
// layer has no file.
#include "gamestate/CGameState.h"
#include "gamestate/LookWords.h"
#include "foundation/StringUtils.h"
#include "resource/CResMgr.h"
#include "script/LuaCall.h"

namespace {

using namespace tal::looks;

// Selector 0 asks for the action file and 1 for the sprite. Any other value gives null, which the
// path builders must test before they format a name; they answer it with an empty path.
const char* Ext(int selector) { return selector == 0 ? "act" : selector == 1 ? "spr" : nullptr; }

const char* Race(int job) { return CGameState::IsJob4217To4221(job) ? kFelynRace : kHumanRace; }

bool Exists(const std::string& name) { return CResMgr::GetInstance().ExistsByName(name); }

// Mechanical armour drawn in its second form.
void ApplyMadoRule(std::string& path, int mode) {
    if (mode != 2) return;
    // Searches from the end, so if the word occurs more than once only the last one is replaced. A
    // path without the word stays as it is.
    const size_t at = path.rfind(kMadoGearWord);
    if (at != std::string::npos) path.replace(at, std::string(kMadoGearWord).size(), kMadoArmourWord);
}

// Sex 1 reads the male table and 0 the female one. Another sex, or a hair number outside the
// table, gives an empty word instead of reading past the end. Both tables must have the same size
// N.
template <size_t N>
std::string HairName(const std::array<std::string, N>& male, const std::array<std::string, N>& female, int sex,
                     int hair) {
    if ((sex != 0 && sex != 1) || hair < 0 || size_t(hair) >= N) return {};
    return sex == 1 ? male[size_t(hair)] : female[size_t(hair)];
}

}  // namespace

// Builds both body files, so the action and the sprite cannot drift apart in naming. The race part
// comes from the job itself and the job word from its slot. A costume above 0 switches to the form
// that carries the costume number; 0 or less uses the plain one.
std::string CGameState::BodySpritePath(int selector, int job, int sex, int costume, int mode) {
    const char* ext = Ext(selector);
    const int slot = CheckedJobSlot(job);
    if (!ext || slot < 0) return {};
    // The words are held in named strings because the format call takes bare pointers into them.
    const std::string j = GetJobSprName(slot), s = GetSexSprName(sex);
    std::string path = Race(job);
    path += costume > 0 ? FormatString(kBodyCostumeForm, s.c_str(), costume, j.c_str(), s.c_str(), costume, ext)
                        : FormatString(kBodyForm, s.c_str(), j.c_str(), s.c_str(), ext);
    ApplyMadoRule(path, mode);
    return path;
}

std::string CGameState::GetBodyActName(int job, int sex, int costume, int mode) {
    return BodySpritePath(0, job, sex, costume, mode);
}
std::string CGameState::GetBodySprName(int job, int sex, int costume, int mode) {
    return BodySpritePath(1, job, sex, costume, mode);
}

// Works from a slot, not a job, so it checks the slot range itself. The unnamed second parameter
// is ignored, and neither the race part nor the armour rule is applied.
std::string CGameState::GetPlainBodyName(int selector, int, int slot, int sex, int costume) {
    const char* ext = Ext(selector);
    if (!ext || slot < 0 || slot >= kJobSlotCount) return {};
    const std::string j = GetJobSprName(slot), s = GetSexSprName(sex);
    return costume > 0 ? FormatString(kBodyCostumeForm, s.c_str(), costume, j.c_str(), s.c_str(), costume, ext)
                       : FormatString(kBodyForm, s.c_str(), j.c_str(), s.c_str(), ext);
}

std::string CGameState::GetBodyPalName(int job, int sex, int palette, int costume, int mode) {
    const int paletteJob = GetPaletteJob(job);
    // Without a costume, palettes below 2 are not taken as given but worked out from the job. Job
    // 4003 gets 1 and job 4010 gets 0 whatever was passed; jobs outside 4001 to 4022 go by their
    // palette job. A palette of 2 or more, or any palette with a costume, stays as passed.
    if (palette < 2 && costume == 0) {
        if (job >= 4001 && job <= 4022)
            palette = job <= 4007 ? 1 : 0;
        else
            palette = paletteJob >= 4001 && paletteJob <= 4007 ? 1 : 0;
    }
    // The file's job word comes from the palette job, while the race test below still uses the job
    // that was passed in.
    const int slot = CheckedJobSlot(paletteJob);
    if (slot < 0) return {};
    const std::string p = GetPaletteJobWord(slot), s = GetSexSprName(sex);
    // These names return at once, so the armour rule does not touch them.
    if (IsJob4217To4221(job))
        return costume < 1 ? FormatString("%s\\body\\%s_%s_%d.pal", Race(job), p.c_str(), s.c_str(), palette)
                           : FormatString("%s\\body\\costume_%d\\%s_%s_%d_%d.pal", Race(job), costume, p.c_str(),
                                          s.c_str(), palette, costume);
    std::string path = costume < 1 ? FormatString(kBodyPalForm, p.c_str(), s.c_str(), palette)
                                   : FormatString(kBodyPalCostumeForm, costume, p.c_str(), s.c_str(), palette, costume);
    ApplyMadoRule(path, mode);
    return path;
}

// The hair number goes in and out: a style out of range is replaced, and the caller sees the
// number really used.
std::string CGameState::HeadSpritePath(int selector, int job, int sex, int& hair) {
    const char* ext = Ext(selector);
    if (!ext) return {};
    // A class that has no head of this kind is drawn with the head of job 0. So 20021 becomes 0,
    // while 4217 and 1000 stay.
    const bool drawable = (job >= 0 && job <= 30) || job == 1000 || (job >= 3999 && !(job >= 20021 && job <= 31999));
    if (!drawable) job = 0;
    // HairName accepts only 0 and 1, so any other sex, such as 99, is drawn as 1 here.
    if (sex != 0) sex = 1;
    const LookWordTables& t = m_lookNames.words;
    std::string h;
    if (IsJob4217To4221(job)) {
        // The limits differ by race. Hair 20 becomes 10 for jobs 4217 to 4221 but is kept for the
        // others, whose range is 0 to 32 with 13 as the replacement.
        if (hair < 1 || hair > 10) hair = 10;
        h = HairName(t.felynMaleHair, t.felynFemaleHair, sex, hair);
    } else {
        if (hair < 0 || hair > 32) hair = 13;
        h = HairName(t.humanMaleHair, t.humanFemaleHair, sex, hair);
    }
    const std::string s = GetSexSprName(sex);
    return Race(job) + FormatString(kHeadForm, s.c_str(), h.c_str(), s.c_str(), ext);
}

// The pointer may be null: the style then starts as 0 and the corrected number is dropped.
// Otherwise the correction is written back to the caller.
std::string CGameState::GetHeadActName(int job, int sex, int* hair) {
    int local = hair ? *hair : 0;
    std::string path = HeadSpritePath(0, job, sex, local);
    if (hair) *hair = local;
    return path;
}
std::string CGameState::GetHeadSprName(int job, int sex, int* hair) {
    int local = hair ? *hair : 0;
    std::string path = HeadSpritePath(1, job, sex, local);
    if (hair) *hair = local;
    return path;
}

std::string CGameState::GetHeadPalName(int hair, int job, int sex, int palette) {
    const LookWordTables& t = m_lookNames.words;
    const std::string s = GetSexSprName(sex);
    if (IsJob4217To4221(job)) {
        // The limited number goes into a variable of its own, so that when this file does not
        // exist the common palette below is looked up with the hair that was passed in.
        const int felynHair = hair < 1 || hair > 10 ? 10 : hair;
        const std::string h = HairName(t.felynMaleHair, t.felynFemaleHair, sex, felynHair);
        std::string path = FormatString(kFelynHairPalForm, Race(job), h.c_str(), s.c_str(), palette);
        if (Exists(path)) return path;
    }
    // Here 0 means the job's default style, whereas HeadSpritePath takes 0 as a style of its own
    // for human hair.
    if (hair == 0) hair = GetDefaultHair(job);
    const std::string h = HairName(t.humanMaleHair, t.humanFemaleHair, sex, hair);
    return FormatString(kHairPalForm, h.c_str(), s.c_str(), palette);
}

// Passes the stored style itself, so asking for the name can repair it: with a human job, a stored
// 40 becomes 13. GetOwnHeadPalName only reads the style and so uses the repaired number once a
// head name has been asked for.
std::string CGameState::GetOwnHeadActName() {
    return GetHeadActName(GetDisplayJob(), GetSex(), &m_looks.own.hairStyle);
}
std::string CGameState::GetOwnHeadSprName() {
    return GetHeadSprName(GetDisplayJob(), GetSex(), &m_looks.own.hairStyle);
}
std::string CGameState::GetOwnHeadPalName() {
    return GetHeadPalName(m_looks.own.hairStyle, m_identity.job, m_looks.sex, m_looks.own.hairPalette);
}

// The third parameter is ignored, and the name carries no folder.
std::string CGameState::GetImfName(int job, int sex, int) {
    const int slot = CheckedJobSlot(job);
    if (slot < 0) return {};
    return FormatString("%s_%s.imf", GetImfJobWord(slot).c_str(), GetSexSprName(sex).c_str());
}

std::string CGameState::AccessoryPath(int selector, int job, int sex, int hair, int view) {
    const char* ext = Ext(selector);
    // View 0 means that nothing is worn, and a view without a word has no file either.
    if (!ext || view == 0) return {};
    const std::string a = GetAccessoryWord(view);
    if (a.empty()) return {};
    const std::string s = GetSexSprName(sex);
    // The race's own file is used only if it exists. Otherwise the common headgear name is
    // returned, without a check that its file is there.
    if (IsJob4217To4221(job)) {
        std::string felyn = FormatString(kFelynHeadgearForm, s.c_str(), s.c_str(), a.c_str(), ext);
        if (Exists(felyn)) return felyn;
    }
    // This view is drawn to fit the hair, so its name carries the hair word in place of the
    // headgear word.
    if (view == 185) {
        const LookWordTables& t = m_lookNames.words;
        const std::string h = HairName(t.humanMaleHair, t.humanFemaleHair, sex, hair);
        return FormatString(kBattleHeadgearForm, s.c_str(), s.c_str(), h.c_str(), ext);
    }
    return FormatString(kHeadgearForm, s.c_str(), s.c_str(), a.c_str(), ext);
}

std::string CGameState::GetAccessoryActName(int job, int sex, int hair, int view) {
    return AccessoryPath(0, job, sex, hair, view);
}
std::string CGameState::GetAccessorySprName(int job, int sex, int hair, int view) {
    return AccessoryPath(1, job, sex, hair, view);
}

std::string CGameState::RobePath(int selector, int job, int sex, int view, int useRidingForm) {
    const char* ext = Ext(selector);
    if (!ext || view <= 0) return {};
    // The job has to be swapped before the slot is taken, because the job word in the file name
    // comes from the slot.
    if (useRidingForm) job = GetVariantJob(job);
    const int slot = CheckedJobSlot(job);
    if (slot < 0) return {};
    std::string robe;
    // The robe's word comes from Lua. A failed call and an empty answer both mean that there is no
    // file.
    if (!CallLuaFunction(GetLuaMgr(), "ReqRobSprName", "d>s", view, &robe) || robe.empty()) return {};
    const std::string j = GetJobSprName(slot), s = GetSexSprName(sex);
    // Only the sprite can be shared. The action name is always built for the job and sex.
    if (selector == 1) {
        // A robe drawn alike for every job has one file of its own.
        std::string shared = FormatString(kSharedRobeForm, robe.c_str(), robe.c_str(), ext);
        if (Exists(shared)) return shared;
    }
    return FormatString(kRobeForm, robe.c_str(), s.c_str(), j.c_str(), s.c_str(), ext);
}

std::string CGameState::GetRobeActName(int job, int sex, int view, int useRidingForm) {
    return RobePath(0, job, sex, view, useRidingForm);
}
std::string CGameState::GetRobeSprName(int job, int sex, int view, int useRidingForm) {
    return RobePath(1, job, sex, view, useRidingForm);
}

// Tries the most exact file first. An item view above 4 looks for a file with its own number; if
// that is missing, the view is reduced to its shield kind and that kind's file is used. The result
// is empty unless the file exists, so a returned name can be loaded.
std::string CGameState::ShieldPath(int selector, int job, int sex, int view) {
    const char* ext = Ext(selector);
    const int slot = CheckedJobSlot(job);
    if (!ext || slot < 0) return {};
    const std::string w = GetWeaponPair(slot), s = GetSexSprName(sex);
    if (view > 4 && IsShieldKindForJob(job, view)) {
        std::string item = FormatString(kShieldItemForm, w.c_str(), s.c_str(), view, ext);
        if (Exists(item)) return item;
    }
    // Views 1..4 are the shield kinds themselves; other views are items.
    const int kind = view <= 4 ? view : GetShieldViewClass(view);
    // Tested again because the kind may differ from the view tested above, and a job that cannot
    // carry the kind must get no shield.
    if (!IsShieldKindForJob(job, kind)) return {};
    std::string path = FormatString(kShieldKindForm, w.c_str(), s.c_str(), GetShieldSuffix(kind).c_str(), ext);
    return Exists(path) ? path : std::string();
}

std::string CGameState::GetShieldActName(int job, int sex, int view) { return ShieldPath(0, job, sex, view); }
std::string CGameState::GetShieldSprName(int job, int sex, int view) { return ShieldPath(1, job, sex, view); }

std::string CGameState::WeaponPath(int selector, int job, int sex, int weapon, int item, int glow) {
    const char* ext = Ext(selector);
    const int slot = CheckedJobSlot(job);
    if (!ext || slot < 0) return {};
    // A negative glow means the plain weapon, 0 the trail and 1 the glow. Any other value has no
    // file.
    const char* suffix = glow < 0 ? "" : glow == 0 ? kTrailSuffix : glow == 1 ? kGlowSuffix : nullptr;
    if (!suffix) return {};
    const std::string w = GetWeaponPair(slot), s = GetSexSprName(sex);
    // With item -1 the weapon number gives the name. Any other item gives it through its class
    // number, and the weapon argument is then ignored.
    const std::string n = item == -1 ? GetWeaponSprName(weapon) : GetWeaponNameByClassNum(item);
    return Race(job) + FormatString("\\%s_%s%s%s.%s", w.c_str(), s.c_str(), n.c_str(), suffix, ext);
}

std::string CGameState::GetWeaponActPath(int job, int sex, int weapon, int item) {
    return WeaponPath(0, job, sex, weapon, item, -1);
}
std::string CGameState::GetWeaponSprPath(int job, int sex, int weapon, int item) {
    return WeaponPath(1, job, sex, weapon, item, -1);
}
// Negative values are stopped here because WeaponPath would read them as the plain weapon and
// return its file as a glow layer.
std::string CGameState::GetWeaponGlowActPath(int job, int sex, int weapon, int item, int glow) {
    return glow < 0 ? std::string() : WeaponPath(0, job, sex, weapon, item, glow);
}
std::string CGameState::GetWeaponGlowSprPath(int job, int sex, int weapon, int item, int glow) {
    return glow < 0 ? std::string() : WeaponPath(1, job, sex, weapon, item, glow);
}
