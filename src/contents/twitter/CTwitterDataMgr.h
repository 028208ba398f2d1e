#pragma once
// Screenshot posts to the social network through the game's web service:
// the service's upload and link addresses from the data scripts, the post
// work and its outcome in the chat. Without both addresses posting is off
// (the client still starts). Main thread only.
#include <cstddef>
#include <string>

#include "contents/http/AsyncWorkResult.h"

class CTwitterDataMgr {
public:
    static constexpr int kMsgPosted = 3240;
    static constexpr int kMsgPostFailed = 3478;
    static constexpr int kMsgNoAddress = 3235;
    static constexpr size_t kMaxAuthAddress = 1023;

    // Always succeeds: missing addresses disable posting instead.
    static bool CreateInstance();
    static void DestroyInstance();
    static CTwitterDataMgr* GetInstance() { return instance_; }

    // False when a script entry is missing.
    bool GetUrl();
    std::string GetAuthUrl() const { return authUrl_; }
    std::string GetUploadUrl() const { return uploadUrl_; }
    bool IsReady() const { return ready_; }
    // Tests point the manager at their own service.
    void SetUrls(std::string upload, std::string auth);

    void Send(std::string text, std::string imagePath);
    void OnSent(AsyncWorkResult result);

    // The link page's address for the player: "<auth>?AID=<id>&AuthToken=<token>",
    // the token percent-encoded; empty without an auth address or when
    // longer than 1023 characters.
    std::string MakeAuthAddress() const;

    virtual ~CTwitterDataMgr() = default;

private:
    CTwitterDataMgr() = default;

    std::string uploadUrl_;
    std::string authUrl_;
    bool ready_ = false;
    static CTwitterDataMgr* instance_;
};
