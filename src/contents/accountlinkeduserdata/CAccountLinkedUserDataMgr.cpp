/*
 * Keeps an account's server-side settings in step with three places in the client: the whisper
 * block list, the emotion texts and the user hotkeys. Reset clears the state and picks the URLs,
 * Load posts the request, and the reply comes back through OnLoaded to ApplyReply, which fills the
 * three and then sets loaded_. Save goes the other way: it posts a JSON document of the sections
 * that need writing and counts the post until OnSaveFinished. The URL overrides and the identity
 * source are file-wide and outlive the instance.
 */
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"

#include <memory>
#include <new>

#include <json/writer.h>

#include "app/CUserHotkeyMgr.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/PendingWebSaves.h"
#include "contents/http/WebReply.h"
#include "contents/http/WebServiceUrl.h"
#include "gamestate/CGameState.h"

namespace {

std::unique_ptr<CAccountLinkedUserDataMgr> g_accountLinked;
std::string g_accountSaveUrl;
std::string g_accountLoadUrl;
std::function<tal::web::WebIdentity()> g_accountIdentity;

tal::web::WebIdentity AccountIdentity() {
    return g_accountIdentity ? g_accountIdentity() : tal::web::CurrentWebIdentity();
}

// The position is the tab number used by the hotkey manager, and the text is the member name in
// the JSON, so the order must not change.
constexpr const char* kHotkeyTabNames[4] = {"SkillBar_1Tab", "SkillBar_2Tab", "InterfaceTab", "EmotionTab"};

// Absent, null, or an empty array or object.
bool IsEmptySection(const Json::Value& v) { return v.isNull() || ((v.isArray() || v.isObject()) && v.empty()); }

// Members of a value of the wrong kind read as their default.
int HotkeyInt(const Json::Value& record, const char* key, int fallback) {
    const Json::Value& v = record[key];
    // A number that does not fit an int, such as 3000000000, or one with a fraction also gives the
    // fallback.
    return v.isInt() ? v.asInt() : fallback;
}

std::string HotkeyText(const Json::Value& record, const char* key) {
    const Json::Value& v = record[key];
    return v.isString() ? v.asString() : std::string();
}

// An array's elements, or an object's members read as its elements.
template <class Visit>
void ForEachSectionElement(const Json::Value& list, Visit&& visit) {
    // Null and plain values visit nothing. An object's members come in the order of their names as
    // text, so "10" is visited before "2".
    if (!list.isArray() && !list.isObject()) return;
    for (const Json::Value& element : list) visit(element);
}

std::vector<std::string>& CurrentEmotionTexts() {
    std::vector<std::string>& texts = GetGameState().m_pingAndEmotions.emotionKeys;
    // Padding to the full count lets callers index each slot without a check.
    if (texts.size() < CAccountLinkedUserDataMgr::kEmotionTexts)
        texts.resize(CAccountLinkedUserDataMgr::kEmotionTexts);
    return texts;
}

}  // namespace

bool CAccountLinkedUserDataMgr::CreateInstance() {
    if (g_accountLinked) return false;
    // An instance whose constructor did not finish its set-up is destroyed again, so GetInstance
    // gives either a usable manager or null.
    g_accountLinked.reset(new (std::nothrow) CAccountLinkedUserDataMgr());
    if (g_accountLinked && g_accountLinked->constructed_) return true;
    g_accountLinked.reset();
    return false;
}

void CAccountLinkedUserDataMgr::DestroyInstance() { g_accountLinked.reset(); }

CAccountLinkedUserDataMgr* CAccountLinkedUserDataMgr::GetInstance() { return g_accountLinked.get(); }

// The new URLs take effect at the next Reset, which copies them into the instance; an empty one
// falls back to the Lua table's URL.
void CAccountLinkedUserDataMgr::SetUrlOverride(std::string saveUrl, std::string loadUrl) {
    g_accountSaveUrl = std::move(saveUrl);
    g_accountLoadUrl = std::move(loadUrl);
}

void CAccountLinkedUserDataMgr::SetIdentitySource(std::function<tal::web::WebIdentity()> source) {
    g_accountIdentity = std::move(source);
}

void CAccountLinkedUserDataMgr::Reset() {
    // Account id 0 means that no reply has been applied, which is what lets OnLoaded accept the
    // next one.
    accountId_ = 0;
    worldName_ = "unknown";
    // Until a reply is applied again, BuildSaveDocument gives nothing, so the cleared settings
    // cannot overwrite the stored ones.
    loaded_ = false;
    CWhisperBlockMgr::Get().Reset();
    GetGameState().m_pingAndEmotions.savedEmotionKeys.clear();
    if (CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance()) keys->Reset();
    saveUrl_ = g_accountSaveUrl.empty() ? tal::web::LuaUrl("AccountLinkedUserDataUrl", "Save") : g_accountSaveUrl;
    loadUrl_ = g_accountLoadUrl.empty() ? tal::web::LuaUrl("AccountLinkedUserDataUrl", "Load") : g_accountLoadUrl;
}

void CAccountLinkedUserDataMgr::Load(uint32_t accountId, const std::string& worldName) {
    // The id and world are set by ApplyReply, not here, so a second call before the reply arrives
    // posts a second request.
    if (accountId_ == accountId && worldName_ == worldName) return;
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    // The token goes with the load too: without it anyone could read any
    // account's settings.
    works->PostAccountLinkedUserDataLoad(static_cast<int32_t>(accountId), worldName, loadUrl_,
                                         AccountIdentity().TokenBytes());
}

void CAccountLinkedUserDataMgr::OnLoaded(const AsyncWorkResult& result, uint32_t accountId,
                                         const std::string& worldName, const std::string& body) {
    // The first good reply wins and later ones are dropped; switching to another account therefore
    // needs a Reset before its reply comes in.
    if (!result.ok || accountId_ != 0) return;
    ApplyReply(body, accountId, worldName);
}

bool CAccountLinkedUserDataMgr::ApplyReply(const std::string& body, uint32_t accountId, const std::string& worldName) {
    Json::Value root;
    if (!tal::web::ParseWebReply(body, root)) return false;
    const Json::Value& type = root["Type"];
    const int kind = type.isInt() ? type.asInt() : 0;
    // Both types mark the account as loaded, but only type 1 carries settings. A missing or
    // non-integer Type reads as 0 and is refused before anything changes.
    if (kind != 1 && kind != 2) return false;
    if (kind == 1) {
        const Json::Value& data = root["data"];
        // A data member of another kind holds no sections.
        const Json::Value sections = data.isObject() ? data : Json::Value(Json::objectValue);
        ApplyWhisperBlockList(sections);
        ApplyEmotionHotkeys(sections);
        ApplyUserHotkeys(sections);
    }
    CWhisperBlockMgr::Get().SetLoaded(true);
    if (CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance()) keys->m_accountDataLoaded = 1;
    // Set after the sections are applied; from here on OnLoaded ignores replies and saves are
    // allowed, also for an account whose reply had no settings.
    accountId_ = accountId;
    worldName_ = worldName;
    loaded_ = true;
    return true;
}

void CAccountLinkedUserDataMgr::ApplyWhisperBlockList(const Json::Value& data) {
    CWhisperBlockMgr& list = CWhisperBlockMgr::Get();
    ForEachSectionElement(data["WhisperBlockList"], [&](const Json::Value& name) {
        if (name.isString()) list.Add(name.asString());
    });
}

void CAccountLinkedUserDataMgr::ApplyEmotionHotkeys(const Json::Value& data) {
    std::vector<std::string>& loadedCopy = GetGameState().m_pingAndEmotions.savedEmotionKeys;
    loadedCopy.assign(kEmotionTexts, std::string());
    std::vector<std::string>& texts = CurrentEmotionTexts();
    size_t i = 0;
    // The tables hold ten texts: the surplus of a longer list is ignored.
    ForEachSectionElement(data["EmotionHotkey"], [&](const Json::Value& text) {
        if (i < kEmotionTexts) {
            // An element that is not a string still takes its slot, as an empty text, so the ones
            // after it keep their positions. The second copy records what the server gave.
            const std::string value = text.isString() ? text.asString() : std::string();
            texts[i] = value;
            loadedCopy[i] = value;
        }
        ++i;
    });
}

void CAccountLinkedUserDataMgr::ApplyUserHotkeys(const Json::Value& data) {
    CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance();
    if (!keys) return;
    const Json::Value& older = data["UserHotkey"];
    // A non-empty older section takes precedence, and the newer one is then not read at all.
    if (IsEmptySection(older)) {
        const Json::Value& current = data["UserHotkey_V2"];
        if (IsEmptySection(current) || !current.isObject()) {
            // With neither form present the current bindings stay as they are; they are cleared
            // only when there is something to replace them.
            keys->m_appliedFromServer = 0;
            return;
        }
        keys->m_appliedFromServer = 1;
        keys->ClearUserHotKeys();
        for (int tab = 0; tab < 4; ++tab) ApplyHotkeyTab(current[kHotkeyTabNames[tab]], tab);
        keys->SaveUserHotKeys();
        return;
    }
    // The older form: the next save writes the newer one.
    keys->m_appliedFromServer = 1;
    keys->CountChange();
    keys->ClearUserHotKeys();
    ForEachSectionElement(older, [&](const Json::Value& record) {
        // jsoncpp allows look-up by name only on objects and null. A null record passes here,
        // reads as -1 throughout and is dropped below.
        if (!record.isObject() && !record.isNull()) return;
        int tab = HotkeyInt(record, "tab", -1);
        const int index = HotkeyInt(record, "index", -1);
        if (tab == -1 || index == -1) return;
        // The older form has one skill bar tab fewer, so its tabs 0, 1 and 2 become 0, 2 and 3.
        // The else keeps a 1 that has just become 2 from moving on to 3.
        if (tab == 1)
            tab = 2;
        else if (tab == 2)
            tab = 3;
        keys->ChangeUserHotKey(tab, index, HotkeyInt(record, "key1", -1), HotkeyInt(record, "key2", -1),
                               HotkeyText(record, "desc"));
    });
    keys->SaveUserHotKeys();
}

void CAccountLinkedUserDataMgr::ApplyHotkeyTab(const Json::Value& records, int tab) {
    CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance();
    if (!keys) return;
    ForEachSectionElement(records, [&](const Json::Value& record) {
        if (!record.isObject() && !record.isNull()) return;
        const int index = HotkeyInt(record, "index", -1);
        const std::string desc = HotkeyText(record, "desc");
        // Unlike the older form, a record without an index is dropped only when it has a
        // description; one without either is passed on with index -1.
        if (index == -1 && !desc.empty()) return;
        keys->ChangeUserHotKey(tab, index, HotkeyInt(record, "key1", -1), HotkeyInt(record, "key2", -1), desc);
    });
}

void CAccountLinkedUserDataMgr::WriteWhisperBlockList(Json::Value& data) {
    Json::Value names(Json::arrayValue);
    for (const std::string& name : CWhisperBlockMgr::Get().Names()) names.append(name);
    data["WhisperBlockList"] = names;
}

void CAccountLinkedUserDataMgr::WriteEmotionHotkeys(Json::Value& data) {
    Json::Value texts(Json::arrayValue);
    const std::vector<std::string>& current = CurrentEmotionTexts();
    for (size_t i = 0; i < kEmotionTexts; ++i) texts.append(current[i]);
    data["EmotionHotkey"] = texts;
}

void CAccountLinkedUserDataMgr::WriteUserHotkeys(Json::Value& data) {
    CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance();
    if (!keys) return;
    keys->LoadBindings();
    Json::Value tabs(Json::objectValue);
    // Each tab gets an array even when it has no bindings, so the section always names all four.
    for (const char* name : kHotkeyTabNames) tabs[name] = Json::Value(Json::arrayValue);
    for (const CUserHotkeyMgr::Binding& b : keys->Bindings()) {
        // The tab number indexes the four names, so a binding outside 0 to 3 has no place in the
        // document and is left out.
        if (b.tab < 0 || b.tab > 3) continue;
        Json::Value record(Json::objectValue);
        record["index"] = b.slot;
        record["key1"] = b.firstKey;
        record["key2"] = b.secondKey;
        record["desc"] = b.description;
        tabs[kHotkeyTabNames[b.tab]].append(record);
    }
    data["UserHotkey_V2"] = tabs;
    // The older section is written as null so that the next load finds it empty and reads the
    // newer one.
    data["UserHotkey"] = Json::Value();
    // Building the document thus changes the hotkey manager: its user hotkeys are cleared once
    // copied, so do not call this just to look at the data.
    keys->ClearUserHotKeys();
}

std::string CAccountLinkedUserDataMgr::BuildSaveDocument() {
    if (!loaded_) return {};
    // Stays null until a section is written, which is how the test below sees that there is
    // nothing to save.
    Json::Value data;
    // Only sections that report a change, or hotkeys that exist, go into the document; the others
    // are absent from it rather than empty.
    if (CWhisperBlockMgr::Get().GetChangeCount() > 0) WriteWhisperBlockList(data);
    if (GetGameState().EmotionHotkeysChanged()) WriteEmotionHotkeys(data);
    if (CUserHotkeyMgr* keys = CUserHotkeyMgr::GetInstance(); keys && keys->HasUserHotKeys()) WriteUserHotkeys(data);
    if (data.isNull()) return {};
    Json::Value document(Json::objectValue);
    document["data"] = data;
    return Json::StyledWriter().write(document);
}

void CAccountLinkedUserDataMgr::Save() {
    const std::string document = BuildSaveDocument();
    if (document.empty()) return;
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    works->PostAccountLinkedUserDataSave(static_cast<int32_t>(accountId_), worldName_, saveUrl_,
                                         AccountIdentity().TokenBytes(), document);
    // Counted only once the work is posted; the early returns above leave no count that nothing
    // would take back.
    AddPendingSave();
}

void CAccountLinkedUserDataMgr::AddPendingSave() {
    // This count and the shared one of the web saves rise and fall together; OnSaveFinished lowers
    // both.
    ++pendingSaves_;
    tal::web::AddPendingSave();
}

void CAccountLinkedUserDataMgr::OnSaveFinished() {
    // A finish without a matching save changes neither count, so this one cannot go below zero and
    // the shared one keeps the saves of others.
    if (pendingSaves_ > 0) {
        --pendingSaves_;
        tal::web::RemovePendingSave();
    }
}
