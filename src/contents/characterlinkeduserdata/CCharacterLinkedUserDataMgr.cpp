/*
 * Moves a character's skill use levels between the game state and a web service. Load posts an
 * asynchronous request and notes whose reply it awaits; OnLoaded drops failed or outdated replies
 * and hands the rest to ApplyReply, which fills the skill tables and sets loaded_. Save goes the
 * other way: BuildSaveDocument turns the levels into JSON, provided loaded_ is set and a changed
 * option is on. Reset must run before the first request, since it fills in the URLs.
 */
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataMgr.h"

#include <memory>
#include <new>

#include <json/writer.h>

#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/PendingWebSaves.h"
#include "contents/http/WebReply.h"
#include "contents/http/WebServiceUrl.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

std::unique_ptr<CCharacterLinkedUserDataMgr> g_characterLinked;
std::string g_characterSaveUrl;
std::string g_characterLoadUrl;
std::function<tal::web::WebIdentity()> g_characterIdentity;
std::function<void()> g_skillLevelRegistryLoader;

tal::web::WebIdentity CharacterIdentity() {
    return g_characterIdentity ? g_characterIdentity() : tal::web::CurrentWebIdentity();
}

// Gives 0 for a record that is no object, a missing key or a value such as the text "5". The
// object check comes first because JsonCpp's keyed lookup accepts just objects and null.
int SkillIntOr0(const Json::Value& record, const char* key) {
    if (!record.isObject()) return 0;
    const Json::Value& v = record[key];
    return v.isInt() ? v.asInt() : 0;
}

// An array's elements, or an object's members read as its elements; objects
// (and null) only.
template <class Visit>
void ForEachSkillRecord(const Json::Value& list, Visit&& visit) {
    // A list such as {"a": {...}, "b": 7} visits the member a and skips b. A null element is
    // visited too, and SkillIntOr0 then reads its id and level as 0.
    if (!list.isArray() && !list.isObject()) return;
    for (const Json::Value& element : list)
        if (element.isObject() || element.isNull()) visit(element);
}

}  // namespace

bool CCharacterLinkedUserDataMgr::CreateInstance() {
    if (g_characterLinked) return false;
    // make_unique cannot reach the private constructor, so new is called here; the nothrow form
    // gives null when memory runs out, which ends in false below.
    g_characterLinked.reset(new (std::nothrow) CCharacterLinkedUserDataMgr());
    if (g_characterLinked && g_characterLinked->constructed_) return true;
    g_characterLinked.reset();
    return false;
}

void CCharacterLinkedUserDataMgr::DestroyInstance() { g_characterLinked.reset(); }

CCharacterLinkedUserDataMgr* CCharacterLinkedUserDataMgr::GetInstance() { return g_characterLinked.get(); }

// The overrides take effect at the next Reset, which copies them into saveUrl_ and loadUrl_; until
// then a running manager keeps its URLs.
void CCharacterLinkedUserDataMgr::SetUrlOverride(std::string saveUrl, std::string loadUrl) {
    g_characterSaveUrl = std::move(saveUrl);
    g_characterLoadUrl = std::move(loadUrl);
}

void CCharacterLinkedUserDataMgr::SetIdentitySource(std::function<tal::web::WebIdentity()> source) {
    g_characterIdentity = std::move(source);
}

void CCharacterLinkedUserDataMgr::SetRegistryLoader(std::function<void()> loader) {
    g_skillLevelRegistryLoader = std::move(loader);
}

void CCharacterLinkedUserDataMgr::Reset() {
    accountId_ = 0;
    characterId_ = 0;
    worldName_ = "unknown";
    loaded_ = false;
    // Load refuses zero ids, so this pair matches no request it posted, and OnLoaded drops a reply
    // still under way.
    awaitedAccountId_ = 0;
    awaitedCharacterId_ = 0;
    // A server type without a host keeps the URLs it had.
    const std::string save =
        g_characterSaveUrl.empty() ? tal::web::BuiltInUrl("/charconfig/save") : g_characterSaveUrl;
    const std::string load =
        g_characterLoadUrl.empty() ? tal::web::BuiltInUrl("/charconfig/load") : g_characterLoadUrl;
    if (!save.empty()) saveUrl_ = save;
    if (!load.empty()) loadUrl_ = load;
}

void CCharacterLinkedUserDataMgr::Load(uint32_t accountId, uint32_t characterId, const std::string& worldName) {
    if (accountId == 0 || characterId == 0) return;
    // The tables now belong to the next character: until its reply is
    // applied, a save must not file them under the last character's ids.
    loaded_ = false;
    awaitedAccountId_ = accountId;
    awaitedCharacterId_ = characterId;
    auto* works = InstanceCAsyncWorkMgr();
    // Without a work manager nothing is posted and loaded_ stays false, so BuildSaveDocument keeps
    // returning an empty document.
    if (!works) return;
    works->PostCharacterLinkedUserDataLoad(static_cast<int32_t>(accountId), static_cast<int32_t>(characterId),
                                           worldName, loadUrl_, CharacterIdentity().TokenBytes());
}

void CCharacterLinkedUserDataMgr::OnLoaded(const AsyncWorkResult& result, uint32_t accountId, uint32_t characterId,
                                           const std::string& worldName, const std::string& body) {
    if (!result.ok) return;
    // With character 10 requested and then 11, the late reply for 10 fails this test and cannot
    // overwrite the tables meant for 11.
    if (accountId != awaitedAccountId_ || characterId != awaitedCharacterId_) return;
    ApplyReply(body, accountId, characterId, worldName);
}

bool CCharacterLinkedUserDataMgr::ApplyReply(const std::string& body, uint32_t accountId, uint32_t characterId,
                                             const std::string& worldName) {
    Json::Value root;
    if (!tal::web::ParseWebReply(body, root)) return false;
    const Json::Value& type = root["Type"];
    // A Type that is missing or no integer counts as 0 and takes neither branch: the tables and
    // loaded_ stay as they are, yet the ids below are recorded and the result is true.
    const int kind = type.isInt() ? type.asInt() : 0;
    if (kind == 1) {
        const Json::Value& data = root["data"];
        ApplyUseSkillInfo(data);
        ApplyHomunSkillInfo(data);
        loaded_ = true;
    } else if (kind == 4) {
        // Nothing stored yet: this computer's levels, all sent with the next save.
        if (g_skillLevelRegistryLoader)
            g_skillLevelRegistryLoader();
        else
            UIWindowMgr::GetInstance().LoadSkillUseLevels(0);
        // Both options are raised because BuildSaveDocument skips a list whose option is 0.
        CGameState& state = GetGameState();
        state.SetKeyedOption(kSkillLevelsChanged, 1, 0);
        state.SetKeyedOption(kHomunSkillLevelsChanged, 1, 0);
        loaded_ = true;
    }
    // Save files its document under these three values, so they change together.
    accountId_ = accountId;
    characterId_ = characterId;
    worldName_ = worldName;
    return true;
}

void CCharacterLinkedUserDataMgr::ApplyUseSkillInfo(const Json::Value& data) {
    if (!data.isObject()) return;
    CPlayerSkillBundle& skills = GetGameState().m_skillLists.playerSkills;
    ForEachSkillRecord(data["UseSkillInfo"],
                  [&](const Json::Value& r) { skills.SetSkillValue(SkillIntOr0(r, "SKID"), SkillIntOr0(r, "SKLv")); });
}

void CCharacterLinkedUserDataMgr::ApplyHomunSkillInfo(const Json::Value& data) {
    if (!data.isObject()) return;
    CGameState& state = GetGameState();
    ForEachSkillRecord(data["HomunSkillInfo"], [&](const Json::Value& r) {
        state.SetHomunSkillValue(SkillIntOr0(r, "HomunSKID"), SkillIntOr0(r, "HomunSKLv"));
    });
}

// A list whose option is on is written whole, not just the levels that changed. Skill 10 at level
// 3 and skill 11 at level 0 give {"data": {"UseSkillInfo": [{"SKID": 10, "SKLv": 3}]}}.
std::string CCharacterLinkedUserDataMgr::BuildSaveDocument() const {
    if (!loaded_) return {};
    CGameState& state = GetGameState();
    // Starts as null and becomes an object at the first keyed assignment, so the isNull test below
    // tells whether either list was written.
    Json::Value settings;
    if (state.GetKeyedOption(kSkillLevelsChanged) != 0) {
        // append turns this null into an array. When no skill has a level it stays null and is
        // still stored under its key; ForEachSkillRecord reads that back as no records.
        Json::Value levels;
        state.m_skillLists.playerSkills.ForEachTreeSkill([&](const CSkillInfo& skill) {
            const int level = state.GetSkillValue(skill.m_id);
            if (level != 0) {
                Json::Value record(Json::objectValue);
                record["SKID"] = skill.m_id;
                record["SKLv"] = level;
                levels.append(record);
            }
            return true;
        });
        settings["UseSkillInfo"] = levels;
    }
    if (state.GetKeyedOption(kHomunSkillLevelsChanged) != 0) {
        Json::Value levels;
        for (const CSkillInfo& skill : state.m_skillLists.homunSkills) {
            const int level = state.GetHomunSkillValue(skill.m_id);
            if (level == 0) continue;
            Json::Value record(Json::objectValue);
            record["HomunSKID"] = skill.m_id;
            record["HomunSKLv"] = level;
            levels.append(record);
        }
        settings["HomunSkillInfo"] = levels;
    }
    if (settings.isNull()) return {};
    Json::Value document(Json::objectValue);
    document["data"] = settings;
    return Json::StyledWriter().write(document);
}

void CCharacterLinkedUserDataMgr::Save() {
    const std::string document = BuildSaveDocument();
    if (document.empty()) return;
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    works->PostCharacterLinkedUserDataSave(static_cast<int32_t>(accountId_), static_cast<int32_t>(characterId_),
                                           worldName_, saveUrl_, CharacterIdentity().TokenBytes(), document);
    // Counted once the work is posted; the work's Complete takes the count back through
    // RemovePendingSave, so the early returns above must not reach this line.
    tal::web::AddPendingSave();
}
