#pragma once
// The settings that belong to the account rather than to one computer: the
// whisper block list, the ten emotion shortcut texts and the hot keys, kept
// on a web service as one JSON document per account and world. Loaded after
// the server choice, applied to their owners, and saved (only the sections
// that changed) when the player leaves. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include <json/value.h>

#include "contents/http/AsyncWorkResult.h"
#include "contents/http/WebIdentity.h"

class CAccountLinkedUserDataMgr {
public:
    static constexpr size_t kEmotionTexts = 10;

    static bool CreateInstance();
    static void DestroyInstance();
    static CAccountLinkedUserDataMgr* GetInstance();

    virtual ~CAccountLinkedUserDataMgr() = default;

    void Reset();
    void Load(uint32_t accountId, const std::string& worldName);
    void OnLoaded(const AsyncWorkResult& result, uint32_t accountId, const std::string& worldName,
                  const std::string& body);
    void Save();
    void OnSaveFinished();
    // Each posted save counts until its work completes, here and among every
    // feature's saves that shut-down waits for.
    void AddPendingSave();

    // What OnLoaded does with a body once the transfer succeeded and nothing
    // is loaded yet: true when the document was taken (Type 1 or 2).
    bool ApplyReply(const std::string& body, uint32_t accountId, const std::string& worldName);

    void ApplyWhisperBlockList(const Json::Value& data);
    void ApplyEmotionHotkeys(const Json::Value& data);
    void ApplyUserHotkeys(const Json::Value& data);
    void ApplyHotkeyTab(const Json::Value& records, int tab);
    void WriteWhisperBlockList(Json::Value& data);
    void WriteEmotionHotkeys(Json::Value& data);
    void WriteUserHotkeys(Json::Value& data);
    // The document a save would send now; empty when nothing changed.
    std::string BuildSaveDocument();

    uint32_t GetAccountId() const { return accountId_; }
    const std::string& GetWorldName() const { return worldName_; }
    bool IsLoaded() const { return loaded_; }
    int32_t GetPendingSaveCount() const { return pendingSaves_; }
    const std::string& GetSaveUrl() const { return saveUrl_; }
    const std::string& GetLoadUrl() const { return loadUrl_; }

    // Tests and the practice set-up: URLs used in place of the scripts' when
    // not empty, and where the web token comes from.
    static void SetUrlOverride(std::string saveUrl, std::string loadUrl);
    static void SetIdentitySource(std::function<tal::web::WebIdentity()> source);

private:
    CAccountLinkedUserDataMgr() = default;

    bool constructed_ = true;
    uint32_t accountId_ = 0;
    std::string worldName_ = "unknown";
    bool loaded_ = false;
    int32_t pendingSaves_ = 0;
    std::string saveUrl_;
    std::string loadUrl_;
};
