#pragma once
// A character's skill use levels (the player's and the homunculus's), kept on
// a web service per account, character and world: loaded when the character
// is handed to the map server, saved when the player leaves. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include <json/value.h>

#include "contents/http/AsyncWorkResult.h"
#include "contents/http/WebIdentity.h"

class CCharacterLinkedUserDataMgr {
public:
    // The keyed options the skill windows set when a use level changes.
    static constexpr int kSkillLevelsChanged = 7;
    static constexpr int kHomunSkillLevelsChanged = 8;

    static bool CreateInstance();
    static void DestroyInstance();
    static CCharacterLinkedUserDataMgr* GetInstance();

    virtual ~CCharacterLinkedUserDataMgr() = default;

    void Reset();
    void Load(uint32_t accountId, uint32_t characterId, const std::string& worldName);
    void OnLoaded(const AsyncWorkResult& result, uint32_t accountId, uint32_t characterId,
                  const std::string& worldName, const std::string& body);
    void ApplyUseSkillInfo(const Json::Value& data);
    void ApplyHomunSkillInfo(const Json::Value& data);
    void Save();

    // What OnLoaded does with a body of the character being loaded: false
    // when it does not parse.
    bool ApplyReply(const std::string& body, uint32_t accountId, uint32_t characterId, const std::string& worldName);
    // The document a save would send now; empty when nothing is to be sent.
    std::string BuildSaveDocument() const;

    uint32_t GetAccountId() const { return accountId_; }
    uint32_t GetCharacterId() const { return characterId_; }
    const std::string& GetWorldName() const { return worldName_; }
    bool IsLoaded() const { return loaded_; }
    const std::string& GetSaveUrl() const { return saveUrl_; }
    const std::string& GetLoadUrl() const { return loadUrl_; }

    // Tests and the practice set-up: URLs used in place of the built-in ones
    // when not empty, where the web token comes from, and the registry read of
    // a character without stored levels (the window manager's by default).
    static void SetUrlOverride(std::string saveUrl, std::string loadUrl);
    static void SetIdentitySource(std::function<tal::web::WebIdentity()> source);
    static void SetRegistryLoader(std::function<void()> loader);

private:
    CCharacterLinkedUserDataMgr() = default;

    uint32_t accountId_ = 0;
    uint32_t characterId_ = 0;
    std::string worldName_ = "unknown";
    bool loaded_ = false;
    std::string saveUrl_;
    std::string loadUrl_;
    bool constructed_ = true;
    // The character whose load was posted last: an older reply is not applied.
    uint32_t awaitedAccountId_ = 0;
    uint32_t awaitedCharacterId_ = 0;
};
