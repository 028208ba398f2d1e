// The player character's layers and looks: loading a layer slot by name

#include "actor/ActorHelpers.h"
// (with the operator sprites of the yellow-listed accounts), the look
// setters that turn job, sex and item or style ids into loaded layers, the
// palettes and the layer-order file.
#include "actor/CPc.h"

#include "gamestate/AccountLists.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "gamestate/LookWords.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "resource/ExistenceMemo.h"
#include "script/LuaCall.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The three item tests go by fixed id ranges with both ends included, so 1149 is a sword and 1150
// is not. An id outside them all, 0 included, belongs to no kind, and GetDualWieldView gives 0
// when such an id is its leading weapon.
bool IsSword(int id) { return InRange(id, 1100, 1149) || InRange(id, 13400, 13499) || InRange(id, 500000, 509999); }
bool IsDagger(int id) {
    return InRange(id, 1200, 1249) || InRange(id, 13000, 13099) || InRange(id, 28700, 28899) ||
           InRange(id, 510000, 519999);
}
bool IsAxe(int id) { return InRange(id, 1300, 1349) || InRange(id, 520000, 529999); }

// Takes a weapon view, not an item id. The nonzero results of GetDualWieldView (1, 2, 6 and 25 to
// 30) all pass, so the two-weapon branch of ResolveWeapon goes without a glow only for view 0.
bool CarriesGlow(int view) { return InRange(view, 1, 7) || InRange(view, 16, 18) || InRange(view, 25, 30); }

// Asked for every appearance of a player: the answers are kept until the
// archives change or the resources are unloaded.
bool ResourceExists(const std::string& name) { return !name.empty() && ExistsRemembered(CResMgr::GetInstance(), name); }

// The operator sprites of a slot for a yellow-listed account; null when the
// slot keeps its given name.
const char* OperatorName(int slot, int sex, bool builtIn, bool act) {
    // "인간족\몸통\남\운영자_남" and the others, with ".Act" or ".Spr".
    static const char* const kBody[2][2][2] = {
        {{"\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xbf\xa9\\\xbf\xee\xbf\xb5\xc0\xda_\xbf\xa9.Spr",
          "\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xbf\xa9\\\xbf\xee\xbf\xb5\xc0\xda_\xbf\xa9.Act"},
         {"\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xbf\xa9\\\xbf\xee\xbf\xb5\xc0\xda" "2_\xbf\xa9.Spr",
          "\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xbf\xa9\\\xbf\xee\xbf\xb5\xc0\xda" "2_\xbf\xa9.Act"}},
        {{"\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xb3\xb2\\\xbf\xee\xbf\xb5\xc0\xda_\xb3\xb2.Spr",
          "\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xb3\xb2\\\xbf\xee\xbf\xb5\xc0\xda_\xb3\xb2.Act"},
         {"\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xb3\xb2\\\xbf\xee\xbf\xb5\xc0\xda" "2_\xb3\xb2.Spr",
          "\xc0\xce\xb0\xa3\xc1\xb7\\\xb8\xf6\xc5\xeb\\\xb3\xb2\\\xbf\xee\xbf\xb5\xc0\xda" "2_\xb3\xb2.Act"}}};
    // "인간족\운영자\운영자_남_검" and the others.
    static const char* const kSword[2][2][2] = {
        {{"\xc0\xce\xb0\xa3\xc1\xb7\\\xbf\xee\xbf\xb5\xc0\xda\\\xbf\xee\xbf\xb5\xc0\xda_\xbf\xa9_\xb0\xcb.Spr",
          "\xc0\xce\xb0\xa3\xc1\xb7\\\xbf\xee\xbf\xb5\xc0\xda\\\xbf\xee\xbf\xb5\xc0\xda_\xbf\xa9_\xb0\xcb.Act"},
         {"\xc0\xce\xb0\xa3\xc1\xb7\\\xbf\xee\xbf\xb5\xc0\xda\\\xbf\xee\xbf\xb5\xc0\xda" "2_\xbf\xa9_\xb0\xcb.Spr",
          "\xc0\xce\xb0\xa3\xc1\xb7\\\xbf\xee\xbf\xb5\xc0\xda\\\xbf\xee\xbf\xb5\xc0\xda" "2_\xbf\xa9_\xb0\xcb.Act"}},
        {{"\xc0\xce\xb0\xa3\xc1\xb7\\\xbf\xee\xbf\xb5\xc0\xda\\\xbf\xee\xbf\xb5\xc0\xda_\xb3\xb2_\xb0\xcb.Spr",
          "\xc0\xce\xb0\xa3\xc1\xb7\\\xbf\xee\xbf\xb5\xc0\xda\\\xbf\xee\xbf\xb5\xc0\xda_\xb3\xb2_\xb0\xcb.Act"},
         {"\xc0\xce\xb0\xa3\xc1\xb7\\\xbf\xee\xbf\xb5\xc0\xda\\\xbf\xee\xbf\xb5\xc0\xda" "2_\xb3\xb2_\xb0\xcb.Spr",
          "\xc0\xce\xb0\xa3\xc1\xb7\\\xbf\xee\xbf\xb5\xc0\xda\\\xbf\xee\xbf\xb5\xc0\xda" "2_\xb3\xb2_\xb0\xcb.Act"}}};
    // The inputs are folded to 0 or 1 before they index the tables, so a sex other than 1 reads
    // the first row instead of running past the end. Sex 1, not built in, action wanted gives
    // kBody[1][0][1].
    const int s = sex == 1 ? 1 : 0, b = builtIn ? 1 : 0, a = act ? 1 : 0;
    if (slot == CPc::kBody) return kBody[s][b][a];
    if (slot == CPc::kWeapon) return kSword[s][b][a];
    return nullptr;
}

// False when a named file did not load.
template <typename T>
bool Store(T*& slot, const std::string& name) {
    // A filled slot owns one reference. The old one is given back here and the new one taken
    // below, so each write leaves the counts balanced.
    if (slot) slot->Release();
    // A resource of another type comes out of the cast as null and then counts as a failed load.
    slot = dynamic_cast<T*>(CResMgr::GetInstance().GetByName(name));
    if (slot) slot->AddRef();
    // An empty name asks for an empty slot, so null is a settled answer there. Only a named file
    // that gives null reports false, which LayerWritten records for a later retry.
    return slot || name.empty();
}

// Empties a slot without asking the resource manager. It returns true because no file can fail, so
// its result can go to LayerWritten in place of Store's.
template <typename T>
bool Clear(T*& slot) {
    if (slot) slot->Release();
    slot = nullptr;
    return true;
}

// Kept in each memo beside the key, so names made from an earlier generation of the word tables no
// longer match and are made again.
uint64_t LookWordsGeneration() { return tal::looks::WordTablesGeneration(); }

}  // namespace

// Object type 0 is what HasCharacterId requires before it compares the character id.
CPc::CPc() { objectType = 0; }

// Gives back the reference each filled layer slot holds, then has the window manager remove the
// gauge window.
CPc::~CPc() {
    for (auto*& spr : layerSpr) {
        if (spr) spr->Release();
        spr = nullptr;
    }
    for (auto*& act : layerAct) {
        if (act) act->Release();
        act = nullptr;
    }
    UIWindowMgr::GetInstance().RemoveWindow(pcGaugeWnd);
    pcGaugeWnd = nullptr;
}

// ---- Layers ---------------------------------------------------------------------

void CPc::SetLayerAct(int slot, const std::string& name) {
    if (slot < 0 || slot >= kLayerCount) return;
    CActRes*& entry = layerAct[static_cast<size_t>(slot)];
    // An ordinary account loads the given name. For a listed one the glow is emptied, body and
    // weapon take the operator files whatever name was given, even an empty one, and the other
    // slots keep the name. Each path ends in LayerWritten, so the slot's memo never outlives a
    // write.
    if (!tal::IsYellowAccount(gid)) return LayerWritten(slot, Store(entry, name));
    if (slot == kWeaponGlow) return LayerWritten(slot, Clear(entry));
    const char* op = OperatorName(slot, sex, tal::IsBuiltInOperatorAccount(gid), true);
    LayerWritten(slot, Store(entry, op ? std::string(op) : name));
}

// The sprite half of a slot, under the same account rules as SetLayerAct. The look setters write
// both halves, with names made from the same inputs, so that action and sprite belong together.
void CPc::SetLayerSpr(int slot, const std::string& name) {
    if (slot < 0 || slot >= kLayerCount) return;
    CSprRes*& entry = layerSpr[static_cast<size_t>(slot)];
    if (!tal::IsYellowAccount(gid)) return LayerWritten(slot, Store(entry, name));
    if (slot == kWeaponGlow) return LayerWritten(slot, Clear(entry));
    const char* op = OperatorName(slot, sex, tal::IsBuiltInOperatorAccount(gid), false);
    LayerWritten(slot, Store(entry, op ? std::string(op) : name));
}

// Writes both halves of a slot without a range check, so the slot must be 0 to 8. A listed account
// gets an empty slot whatever the names are.
void CPc::SetSlotDirect(int slot, const std::string& actName, const std::string& sprName) {
    CActRes*& act = layerAct[static_cast<size_t>(slot)];
    CSprRes*& spr = layerSpr[static_cast<size_t>(slot)];
    if (tal::IsYellowAccount(gid)) {
        LayerWritten(slot, Clear(act) && Clear(spr));
        return;
    }
    // Stored in a statement of its own: joined by && in front of the sprite's Store, a failed
    // action would skip that call and leave the old sprite in the slot.
    const bool actSettled = Store(act, actName);
    LayerWritten(slot, Store(spr, sprName) && actSettled);
}

// A write cancels the slot's memo, so a layer changed from elsewhere is not taken for the look
// setters' own result; they make it valid again through NoteLayerInputs. Failures gather as one
// bit per slot (slot 5 is 1 << 5, or 32), so a failed action is still known after its sprite has
// loaded.
void CPc::LayerWritten(int slot, bool settled) {
    LookInputs& inputs = layerInputs_[static_cast<size_t>(slot)];
    inputs.valid = false;
    if (!settled) unsettledSlots_ |= 1u << slot;
}

// The first half of a pair. On true the caller leaves the layer alone; on false it must write the
// layer and then call NoteLayerInputs with the same key, or the memo stays invalid and the next
// call does the work again.
bool CPc::LayerUpToDate(int slot, const LookKey& key) {
    LookInputs& inputs = layerInputs_[static_cast<size_t>(slot)];
    const ResourceAnswersEpoch resources = CurrentResourceAnswersEpoch();
    const uint64_t words = LookWordsGeneration();
    // A slot whose file failed still counts as up to date while retryAt lies ahead, so a missing
    // file is not asked for again at every appearance.
    if (inputs.Matches(key, resources, words) &&
        (!inputs.failed || tal::TicksSince(tal::platform::TimeGetTime(), inputs.retryAt) < 0))
        return true;
    // The epochs from before the work: a change during it shows next time.
    inputs = {key, resources, words, false};
    // Drops a failure left by an earlier write, so that only the writes of the coming try decide
    // whether it failed.
    unsettledSlots_ &= ~(1u << slot);
    return false;
}

// The second half of the pair begun by LayerUpToDate. It turns the slot's failure bit into the
// memo's failed flag and makes the memo valid again, since the writes in between cancelled it. The
// epochs stay as LayerUpToDate stored them.
void CPc::NoteLayerInputs(int slot, const LookKey& key) {
    LookInputs& inputs = layerInputs_[static_cast<size_t>(slot)];
    inputs.failed = (unsettledSlots_ & (1u << slot)) != 0;
    unsettledSlots_ &= ~(1u << slot);
    // Counted from this try, which is no earlier than the failure the
    // manager remembers.
    if (inputs.failed) inputs.retryAt = tal::platform::TimeGetTime() + CResMgr::kIdlePurgeMs;
    inputs.key = key;
    inputs.valid = true;
}

// Part of the body, headgear, shield and weapon keys: the same looks load other files once the
// account's listing changes, so that change has to break the match.
int CPc::OperatorKind() const {
    if (!tal::IsYellowAccount(gid)) return 0;
    return tal::IsBuiltInOperatorAccount(gid) ? 2 : 1;
}

// Runs make only when the key or an epoch differs from the memo. The key must hold every value
// that make reads, or a stale name is kept; a shorter list is filled up with zeros to the twelve
// values of a LookKey.
template <typename Make>
void CPc::SetLookName(std::string& out, LookName& memo, const LookKey& key, Make make) {
    const ResourceAnswersEpoch resources = CurrentResourceAnswersEpoch();
    const uint64_t words = LookWordsGeneration();
    if (!memo.inputs.Matches(key, resources, words)) {
        memo.name = make();
        memo.inputs = {key, resources, words, true};
    }
    // Compared with out itself, because the name is a public member that can be written elsewhere;
    // the memo then puts its own name back without making it again.
    if (out != memo.name) out = memo.name;
}

// The pointer is lent: no reference is added for the caller, and the next write to the slot can
// release the resource. An empty slot and a slot out of range both give null.
CActRes* CPc::GetLayerAct(int slot) const {
    return slot >= 0 && slot < kLayerCount ? layerAct[static_cast<size_t>(slot)] : nullptr;
}

CSprRes* CPc::GetLayerSpr(int slot) const {
    return slot >= 0 && slot < kLayerCount ? layerSpr[static_cast<size_t>(slot)] : nullptr;
}

// Gives one entry per slot in slot order, with an empty string for an empty slot, so that a
// position in the list is a slot number, as SetLayerActNames expects.
void CPc::GetLayerActNames(std::vector<std::string>& out) const {
    out.clear();
    for (const CActRes* act : layerAct) out.emplace_back(act ? act->GetName() : "");
}

void CPc::GetLayerSprNames(std::vector<std::string>& out) const {
    out.clear();
    for (const CSprRes* spr : layerSpr) out.emplace_back(spr ? spr->GetName() : "");
}

// Slots past the end of a short list get an empty name, and names beyond the last slot are
// ignored. The account rules of SetLayerAct still apply.
void CPc::SetLayerActNames(const std::vector<std::string>& names) {
    for (int slot = 0; slot < kLayerCount; ++slot)
        SetLayerAct(slot, static_cast<size_t>(slot) < names.size() ? names[static_cast<size_t>(slot)] : std::string());
}

void CPc::SetLayerSprNames(const std::vector<std::string>& names) {
    for (int slot = 0; slot < kLayerCount; ++slot)
        SetLayerSpr(slot, static_cast<size_t>(slot) < names.size() ? names[static_cast<size_t>(slot)] : std::string());
}

// ---- Looks ----------------------------------------------------------------------

bool CPc::IsOrdinaryBody(uint32_t o) const {
    // SetLooks2 and SetWeapon spell out the same test themselves, so a condition changed here has
    // to change there too.
    return !tal::Bit(o, 12) && !tal::Bit(o, 16) && !tal::Bit(o, 18) && !tal::Bit(o, 27) && !tal::Bit(o, 28) && costume30 != 1 &&
           costumeFlag == 0;
}

int CPc::ChooseBodyJob(int lookJobId, uint32_t o) const {
    // The costume row reads the actor's own bit 15, whatever word is given.
    if (const int special = GetSpecialBodyJob(o, costume30, !tal::Bit(optionBits, 15))) return special;
    // A special body goes before a costume, and a costume before the plain look job.
    if (costumeFlag != 0) return CGameState::GetVariantJob(lookJobId);
    return lookJobId;
}

void CPc::SetLooks(int newJob, int newSex, int head, int weapon, int left, int bottom, int top, int mid, int shield,
                   int headPal, int bodyPal) {
    // The look fields are stored before the first layer setter runs, because the setters read each
    // other's fields: head names need lookJob and sex, and headgear names need headStyle.
    lookJob = newJob;
    SetSex(newSex);
    headStyle = head;
    weaponId = weapon;
    leftHandId = left;
    headBottom = bottom;
    headTop = top;
    headMid = mid;
    shieldId = shield;
    headPalette = headPal;
    paletteId = bodyPal;
    SetJob(newJob);
    SetJob(ChooseBodyJob(newJob, optionBits));
    // The head goes before the headgears, the imf name and the head palette, since SetHead may
    // correct headStyle and all of those are made from it.
    SetHead(headStyle);
    SetWeaponView(weaponId, leftHandId);
    SetHeadBottom(headBottom);
    SetHeadTop(headTop);
    SetHeadMid(headMid);
    SetShield(shieldId);
    UpdateImf();
    UpdateHeadPalette();
    SetBodyPalette(paletteId);
    UpdateBodyPalette();
}

// Takes weapon and left hand as items for SetWeapon, where SetLooks passes views to SetWeaponView,
// and chooses the body from the given option word instead of optionBits.
void CPc::SetLooks2(int newJob, int newSex, int head, int weapon, int left, int bottom, int top, int mid, int headPal,
                    int bodyPal, int optionWord) {
    const auto o = static_cast<uint32_t>(optionWord);
    lookJob = newJob;
    SetSex(newSex);
    headStyle = head;
    weaponId = weapon;
    headBottom = bottom;
    headTop = top;
    leftHandId = left;
    headMid = mid;
    // The left hand holds a weapon or a shield: an item with a negative class becomes the shield,
    // and any other leaves the shield at 0.
    shieldId = CGameState::GetItemClassNum(leftHandId) < 0 ? leftHandId : 0;
    headPalette = headPal;
    paletteId = bodyPal;
    // Without a costume, palettes 0 and 1 are decided by the job, not the caller: job 4002 with
    // palette 0 gets 1, and job 7 with palette 1 gets 0, for which UpdateBodyPalette makes no
    // name.
    if (bodyPal < 2 && costumeId == 0) paletteId = InRange(newJob, 4001, 4007) ? 1 : 0;
    SetJob(ChooseBodyJob(newJob, o));
    SetHead(headStyle);
    const bool ordinary = !tal::Bit(o, 12) && !tal::Bit(o, 16) && !tal::Bit(o, 18) && !tal::Bit(o, 27) && !tal::Bit(o, 28) &&
                          costume30 != 1 && costumeFlag == 0;
    // This goes by the given word, while SetWeapon tests optionBits again, so both must describe
    // an ordinary body before the weapon layer changes. For any other body the weapon and shield
    // layers keep what they hold.
    if (ordinary) {
        const int r = GetRenderJob();
        const bool dual = r == 12 || r == 4013 || r == 4035 || r == 4059 || r == 4065 || r == 4101;
        // Only the jobs listed above pass their left-hand item on as a second weapon. The rest
        // pass 0, or -1 when the weapon itself is negative, and SetWeapon stores that in
        // leftHandId.
        SetWeapon(weaponId, dual ? leftHandId : (weaponId < 0 ? -1 : 0));
    }
    SetHeadBottom(headBottom);
    SetHeadTop(headTop);
    SetHeadMid(headMid);
    if (ordinary) SetShield(shieldId);
    UpdateImf();
    UpdateHeadPalette();
    UpdateBodyPalette();
}

void CPc::SetBodyJob(int bodyJob) {
    // These jobs go with one sex each: 19 turns sex 0 into 1, and 20 turns 1 into 0. It happens
    // before the key and the names are made, as both use sex.
    if ((bodyJob == 19 || bodyJob == 4020 || bodyJob == 4042 || bodyJob == 4068 || bodyJob == 4075) && sex == 0) sex = 1;
    if ((bodyJob == 20 || bodyJob == 4021 || bodyJob == 4043 || bodyJob == 4069 || bodyJob == 4076) && sex == 1) sex = 0;
    CGameState& game = GetGameState();
    shadowZoom = game.GetNpcLocationRadius(bodyJob, costumeFlag == 1 ? 1 : 0);
    const int disguise = GetDisguiseJob();
    const uint32_t o = optionBits;
    // True just when SetBodyLayer would reach its last branch, so the two sets of conditions have
    // to change together.
    const bool plainBody = disguise < 1 && !tal::Bit(o, 12) && bodyJob != 22 &&
                           !GetSpecialBodyJob(o, costume30, !tal::Bit(o, 15)) && costumeFlag == 0;
    if (plainBody && (bodyJob == 4086 || bodyJob == 4087 || bodyJob == 4112) && mountVariant == 2) shadowZoom = 1.5f;
    // Holds what SetBodyLayer reads, along with the operator kind. A new input there must be added
    // here, or the old body stays on when only that input changes.
    const LookKey key{bodyJob, sex, costumeFlag, disguise, static_cast<int32_t>(o), lookJob, costume30, costumeId,
                      mountVariant, OperatorKind()};
    if (!LayerUpToDate(kBody, key)) {
        SetBodyLayer(bodyJob, disguise);
        NoteLayerInputs(kBody, key);
    }
    // Named after the body layer, as the plain actors are named.
    CActRes* bodyAct = layerAct[kBody];
    CSprRes* bodySpr = layerSpr[kBody];
    // Done even when the layer was up to date, since the actor's own resource may have been set by
    // another path. Comparing pointers avoids setting the name again when it already is the body
    // layer's.
    if (!bodyAct || GetActRes() != bodyAct) SetActName(bodyAct ? bodyAct->GetName() : "");
    if (!bodySpr || GetSprRes() != bodySpr) SetSprName(bodySpr ? bodySpr->GetName() : "");
}

void CPc::SetBodyLayer(int bodyJob, int disguise) {
    CGameState& game = GetGameState();
    const uint32_t o = optionBits;
    std::string act, spr;
    // The first case that applies wins: a disguise, then bit 12 or job 22, a special body job, a
    // costume and last the plain body. The special job passes no costume id or mount variant, and
    // the costume passes no mount variant.
    if (disguise >= 1) {
        act = tal::GetDisguiseActName(disguise);
        spr = tal::GetDisguiseSprName(disguise);
    } else if (tal::Bit(o, 12) || bodyJob == 22) {
        act = tal::GetSpecialBodyName(0, lookJob, 22, sex);
        spr = tal::GetSpecialBodyName(1, lookJob, 22, sex);
    } else {
        const int special = GetSpecialBodyJob(o, costume30, !tal::Bit(o, 15));
        if (special) {
            act = game.GetBodyActName(special, sex, 0, 0);
            spr = game.GetBodySprName(special, sex, 0, 0);
        } else if (costumeFlag != 0) {
            const int variant = CGameState::GetVariantJob(bodyJob);
            act = game.GetBodyActName(variant, sex, costumeId, 0);
            spr = game.GetBodySprName(variant, sex, costumeId, 0);
        } else {
            act = game.GetBodyActName(bodyJob, sex, costumeId, mountVariant);
            spr = game.GetBodySprName(bodyJob, sex, costumeId, mountVariant);
        }
    }
    SetLayerAct(kBody, act);
    SetLayerSpr(kBody, spr);
}

void CPc::SetHead(int head) {
    // The head keeps its names whoever the account is. The style may come
    // back corrected.
    const LookKey key{lookJob, sex, head};
    if (LayerUpToDate(kHead, key)) {
        // The caller may just have put the uncorrected style into headStyle, as SetLooks does, so
        // the corrected one has to be restored even when nothing is loaded.
        headStyle = correctedHeadStyle_;
        return;
    }
    CGameState& game = GetGameState();
    int style = head;
    const std::string act = game.GetHeadActName(lookJob, sex, &style);
    // Asked with the style the action lookup may already have changed, so both names are for the
    // same head.
    const std::string spr = game.GetHeadSprName(lookJob, sex, &style);
    headStyle = style;
    const bool actSettled = Store(layerAct[kHead], act);
    LayerWritten(kHead, Store(layerSpr[kHead], spr) && actSettled);
    correctedHeadStyle_ = style;
    NoteLayerInputs(kHead, key);
}

// Shared by the three headgear slots. The names depend on headStyle, so SetHead has to run first
// when both change.
void CPc::SetHeadgearLayer(int slot, int view) {
    const int r = GetRenderJob();
    const LookKey key{r, sex, headStyle, view, OperatorKind()};
    if (LayerUpToDate(slot, key)) return;
    CGameState& game = GetGameState();
    SetLayerAct(slot, game.GetAccessoryActName(r, sex, headStyle, view));
    SetLayerSpr(slot, game.GetAccessorySprName(r, sex, headStyle, view));
    NoteLayerInputs(slot, key);
}

void CPc::SetHeadBottom(int view) {
    headBottom = view;
    SetHeadgearLayer(kHeadBottom, view);
}

void CPc::SetHeadTop(int view) {
    headTop = view;
    SetHeadgearLayer(kHeadTop, view);
    // Runs on each call, even when the layer itself was up to date.
    if (HasEffect(678))
        for (int id : {678, 679, 680}) SendMsg(this, 109, id);
}

void CPc::SetHeadMid(int view) {
    headMid = view;
    SetHeadgearLayer(kHeadMid, view);
}

void CPc::SetShield(int shield) {
    shieldId = shield;
    const int r = GetRenderJob();
    const LookKey key{r, sex, shieldId, costumeFlag, OperatorKind()};
    if (LayerUpToDate(kShield, key)) return;
    // A costume empties the slot but leaves shieldId alone, so SetCostumeFlag(0) can bring the
    // same shield back.
    if (costumeFlag != 0) {
        SetLayerAct(kShield, "");
        SetLayerSpr(kShield, "");
    } else {
        CGameState& game = GetGameState();
        SetLayerAct(kShield, game.GetShieldActName(r, sex, shieldId));
        SetLayerSpr(kShield, game.GetShieldSprName(r, sex, shieldId));
    }
    NoteLayerInputs(kShield, key);
}

// Only the shield is redone at once. The flag is part of the body key, so the body follows at the
// next SetBodyJob.
void CPc::SetCostumeFlag(int kind) {
    costumeFlag = kind;
    SetShield(shieldId);
}

void CPc::SetRobe(int robe, int keep) {
    // Only the low byte of keep counts: 1 keeps the old robe, while 0x100 acts like 0. The
    // comparison with robeId stands in for a memo, so the robe layer is loaded only when the id
    // changes.
    if (robe == robeId || (keep & 0xFF) != 0) return;
    robeId = robe;
    // Starts from the earlier answer, and robeIsHelm is written only after a successful Lua call,
    // so a failed call leaves it as it was.
    bool helm = robeIsHelm != 0;
    if (CallLuaTableFunction(GetGameState().GetLuaMgr(), "TB_Layer_Priority", "IsHelmRobe", "d>b", robe, &helm))
        robeIsHelm = helm ? 1 : 0;
    CGameState& game = GetGameState();
    const int r = GetRenderJob();
    const int view = robeIsHelm == 1 ? robe : 0;
    SetLayerAct(kHelmRobe, game.GetAccessoryActName(r, sex, headStyle, view));
    SetLayerSpr(kHelmRobe, game.GetAccessorySprName(r, sex, headStyle, view));
}

void CPc::UpdateImf() {
    const int r = GetRenderJob();
    SetLookName(imfName, imfMemo_, {r, sex, headStyle}, [&] { return GetGameState().GetImfName(r, sex, headStyle); });
}

void CPc::SetHeadPalette(int id) {
    headPalette = id;
    UpdateHeadPalette();
}

void CPc::UpdateHeadPalette() {
    // Palette 0 makes no name, and headPaletteName stays as it was.
    if (headPalette == 0) return;
    SetLookName(headPaletteName, headPaletteMemo_, {headStyle, lookJob, sex, headPalette},
                [&] { return GetGameState().GetHeadPalName(headStyle, lookJob, sex, headPalette); });
}

void CPc::SetBodyPalette(int id) {
    paletteId = id;
    // An id below 2 without a costume is replaced by a choice from the render job: 4003 gives 1
    // and 4010 gives 0. A job outside 4001 to 4022 is first turned into its palette job.
    if (id < 2 && costumeId == 0) {
        const int r = GetRenderJob();
        if (InRange(r, 4001, 4022))
            paletteId = InRange(r, 4001, 4007) ? 1 : 0;
        else
            paletteId = InRange(CGameState::GetPaletteJob(r), 4001, 4007) ? 1 : 0;
    }
    UpdateBodyPalette();
}

void CPc::UpdateBodyPalette() {
    if (paletteId == 0) return;
    int r = GetRenderJob();
    // The key below takes the job after this step, so a costume that changes the job also changes
    // the key, and costumeFlag need not be in it.
    if (costumeFlag != 0 && (costumeId > 0 || CGameState::IsJob4217To4221(r))) r = CGameState::GetVariantJob(r);
    SetLookName(paletteName, bodyPaletteMemo_, {r, sex, paletteId, costumeId, mountVariant},
                [&] { return GetGameState().GetBodyPalName(r, sex, paletteId, costumeId, mountVariant); });
}

void CPc::SetCostumeId(int id, int reload) {
    costumeId = id;
    if ((reload & 0xFF) == 0) return;
    // Comes before the palette because SetBodyJob may change sex, which is part of the palette
    // name. With a low byte of 0 in reload, only the id is stored.
    SetBodyJob(GetRenderJob());
    UpdateBodyPalette();
}

// The left hand goes in the high 32 bits and the weapon in the low 32. The unsigned casts stop a
// negative weapon from spreading its sign over the left hand: weapon -1 with left hand 0 gives
// 0x00000000FFFFFFFF.
int64_t CPc::GetWeaponPair() {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(leftHandId)) << 32 |
                                static_cast<uint32_t>(weaponId));
}

void CPc::SetAttackMotionSpeed(int ms) {
    // A weaponId up to 105 is taken as a class already, as SetWeaponView stores views in the same
    // field; a larger one is an item to look up.
    const int weaponClass = weaponId <= 105 ? weaponId : CGameState::GetItemClassNum(weaponId);
    // Class 11 alone may be slower than 432: 864 gives it a factor of 2.0 but is cut to 1.0 for
    // the rest, while 216 gives 0.5 to both.
    if (weaponClass != 11) ms = std::min(ms, 432);
    speedFactor = static_cast<float>(ms) / 432.0f;
}

void CPc::SetMark(int value) {
    // Every appearance sets the mark; the removal has work only with a kept mark.
    if (value < 0)
        SendMsg(this, 21, 34);
    else if (linked[10])
        SendMsg(this, 118);
    // Stored last, so markValue is still the old one while SendMsg runs.
    markValue = value;
}

void CPc::SetExtraLook(int value, int extra) {
    SetMark(value);
    markExtra = extra;
}

void CPc::RefreshSpecialHeadMid() {
    // Goes through the headgear memo, so the layer is loaded again only if another input, such as
    // the render job or head style, has changed.
    if (headMid == 185) SetHeadMid(185);
}

// ---- Weapons ----------------------------------------------------------------------

int CPc::GetDualWieldView(int a, int b) {
    // A lone weapon in the second hand is treated as if it were in the first: (0, 1200) becomes
    // (1200, 0) and gives 1.
    if (a == 0) {
        if (b == 0) return 0;
        a = b;
        b = 0;
    }
    // Sword 1100 gives 26 with another sword, 28 with dagger 1200 and 2 with an empty second hand.
    if (IsSword(a)) return IsSword(b) ? 26 : IsDagger(b) ? 28 : IsAxe(b) ? 30 : 2;
    if (IsDagger(a)) return IsSword(b) ? 28 : IsDagger(b) ? 25 : IsAxe(b) ? 29 : 1;
    if (IsAxe(a)) return IsAxe(b) ? 27 : 6;
    return 0;
}

// Swaps a weapon class for the one whose view the render job uses: class 5 becomes 10 for job 2,
// and class 7 becomes 2 for job 6. Other classes and jobs pass unchanged.
int CPc::MapWeaponClassForJob(int c) {
    const int r = GetRenderJob();
    switch (r) {
        case 2: case 9: case 16: case 4003: case 4010: case 4017: case 4025: case 4032: case 4039:
            return c == 5 ? 10 : c;
        case 6: case 4007: case 4029:
            return c == 6 || c == 7 || c == 8 ? 2 : c;
        case 12: case 17: case 4013: case 4018: case 4035: case 4040: case 4059: case 4065: case 4072: case 4079:
        case 4101: case 4108:
            // Within this group class 6 becomes 1 for 17, 4018 and 4040, and stays 6 for the
            // others.
            if (c == 6) return r == 17 || r == 4018 || r == 4040 ? 1 : 6;
            return c == 7 || c == 8 ? 2 : c;
        default:
            return c;
    }
}

void CPc::SetWeapon(int weaponItem, int leftItem) {
    weaponId = weaponItem;
    leftHandId = leftItem;
    // Not folded here: the path rules fold the job for the name tables but a
    // Felyn job keeps its own race folder.
    const int r = GetRenderJob();
    const uint32_t o = optionBits;
    // The ids are stored by now, so GetWeaponPair reports them even though the layers stay as they
    // were.
    if (costumeFlag != 0 || tal::Bit(o, 12) || tal::Bit(o, 16) || tal::Bit(o, 18) || tal::Bit(o, 27) || tal::Bit(o, 28) || costume30 == 1) return;
    // The item classes stand beside the ids, so a different answer from GetItemClassNum for the
    // same item also counts as a change.
    const LookKey key{r,
                      sex,
                      weaponItem,
                      leftItem,
                      mountVariant,
                      OperatorKind(),
                      CGameState::GetItemClassNum(weaponItem),
                      CGameState::GetItemClassNum(leftItem)};
    // Kept in a variable, with the glow asked first below, so that both calls run. ResolveWeapon
    // rewrites both slots, and a stale slot needs its new epochs stored before NoteLayerInputs.
    const bool weaponKept = LayerUpToDate(kWeapon, key);
    if (LayerUpToDate(kWeaponGlow, key) && weaponKept) return;
    ResolveWeapon(weaponItem, leftItem, r);
    NoteLayerInputs(kWeapon, key);
    NoteLayerInputs(kWeaponGlow, key);
}

void CPc::ResolveWeapon(int weaponItem, int leftItem, int r) {
    CGameState& game = GetGameState();
    // Both slots are emptied first, so each early return below leaves no old weapon behind. For a
    // listed account SetLayerAct puts the operator's weapon here even for an empty name.
    SetLayerAct(kWeapon, "");
    SetLayerSpr(kWeapon, "");
    SetSlotDirect(kWeaponGlow, "", "");
    auto glow = [&](int view, int item, int kind) {
        return std::make_pair(game.GetWeaponGlowActPath(r, sex, view, item, kind),
                              game.GetWeaponGlowSprPath(r, sex, view, item, kind));
    };
    int machineKind = -1;
    if (r == 4084 || r == 4085 || r == 4111 || r == 4086 || r == 4087 || r == 4112) machineKind = 0;
    if ((r >= 4046 && r <= 4048) || r == 4225 || r == 4226 || r == 4238 || r == 4239 || r == 4241 || r == 4243 ||
        r == 4244)
        machineKind = 1;
    // These jobs are drawn through the glow slot alone, whatever is in their hands, so the weapon
    // slot stays as set above.
    if (machineKind >= 0) {
        auto [act, spr] = glow(0, -1, machineKind);
        if ((r == 4086 || r == 4087 || r == 4112) && mountVariant == 2) {
            static const std::string kGear = "\xb8\xb6\xb7\xc2\xb1\xe2\xbe\xee_";
            static const std::string kArmour = "\xb8\xb6\xb7\xc2\xb0\xa9\xc1\xd6_";
            for (std::string* name : {&act, &spr})
                if (size_t at = name->find(kGear); at != std::string::npos) name->replace(at, kGear.size(), kArmour);
        }
        SetSlotDirect(kWeaponGlow, act, spr);
        return;
    }
    if (weaponItem == 0 && leftItem == 0) return;
    // A left-hand item with a weapon class means the view comes from both hands, with -1 in place
    // of an item, so the single items' own files are not looked for.
    if (CGameState::GetItemClassNum(leftItem) >= 1) {
        int view = GetDualWieldView(weaponItem, leftItem);
        if (view == 0 && (r == 12 || r == 4013 || r == 4035 || r == 4059 || r == 4065 || r == 4101)) view = 2;
        SetLayerAct(kWeapon, game.GetWeaponActPath(r, sex, view, -1));
        SetLayerSpr(kWeapon, game.GetWeaponSprPath(r, sex, view, -1));
        if (CarriesGlow(view)) {
            auto [act, spr] = glow(view, -1, 0);
            SetSlotDirect(kWeaponGlow, act, spr);
        }
        return;
    }
    const int weaponClass = CGameState::GetItemClassNum(weaponItem);
    int view = 0;
    // The item's own file goes first. The job mapping then matters only for the glow; without such
    // a file, the mapped class also chooses the general weapon file.
    if (ResourceExists(game.GetWeaponActPath(r, sex, weaponClass, weaponItem))) {
        SetLayerAct(kWeapon, game.GetWeaponActPath(r, sex, weaponClass, weaponItem));
        SetLayerSpr(kWeapon, game.GetWeaponSprPath(r, sex, weaponClass, weaponItem));
        view = MapWeaponClassForJob(weaponClass);
    } else {
        // Nothing general is drawn for these, and both slots stay as emptied above.
        if (weaponClass == -1 || weaponClass == 0 || weaponItem == 1599) return;
        if (weaponClass == 12 && (r == 8 || r == 4009 || r == 4031 || r == 4057 || r == 4063 || r == 4099)) return;
        view = MapWeaponClassForJob(weaponClass);
        if (ResourceExists(game.GetWeaponActPath(r, sex, view, -1))) {
            SetLayerAct(kWeapon, game.GetWeaponActPath(r, sex, view, -1));
            SetLayerSpr(kWeapon, game.GetWeaponSprPath(r, sex, view, -1));
        }
    }
    // The item's own glow is preferred, then the one of its view. Only the action file is checked,
    // and if neither exists the slot stays empty.
    auto names = glow(view, weaponItem, 0);
    if (!ResourceExists(names.first)) names = glow(view, -1, 0);
    if (!ResourceExists(names.first)) return;
    SetSlotDirect(kWeaponGlow, names.first, names.second);
}

// Works without a memo: each call writes both slots and so cancels their memos, and the next
// SetWeapon on an ordinary body resolves the weapon afresh.
void CPc::SetWeaponView(int weaponView, int leftView) {
    weaponId = weaponView;
    leftHandId = leftView;
    const int r = GetRenderJob();
    if (!tal::IsWeaponDrawn(r, weaponView, leftView)) {
        SetLayerAct(kWeapon, "");
        SetLayerSpr(kWeapon, "");
        SetSlotDirect(kWeaponGlow, "", "");
        return;
    }
    CGameState& game = GetGameState();
    SetLayerAct(kWeapon, game.GetWeaponActPath(r, sex, weaponView, -1));
    SetLayerSpr(kWeapon, game.GetWeaponSprPath(r, sex, weaponView, -1));
    // Only a single weapon gets a glow here; anything in the left hand leaves the glow slot empty.
    if (leftView == 0 && CarriesGlow(weaponView))
        SetSlotDirect(kWeaponGlow, game.GetWeaponGlowActPath(r, sex, weaponView, -1, 0),
                      game.GetWeaponGlowSprPath(r, sex, weaponView, -1, 0));
    else
        SetSlotDirect(kWeaponGlow, "", "");
}
