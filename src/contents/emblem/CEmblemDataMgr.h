#pragma once
// The emblem web service: downloads become 0x0B36 packets read by the game
// packet loop; an accepted upload is told to the game server as 0x0B46.
// Main thread only (the works' Run aside).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contents/http/AsyncWorkResult.h"
#include "contents/http/WebIdentity.h"

class CConnection;

class CEmblemDataMgr {
public:
    static constexpr uint16_t kTransferPacket = 0x0B36;
    static constexpr uint16_t kUploadedPacket = 0x0B46;
    static constexpr size_t kTransferHead = 14;
    static constexpr size_t kTransferChunk = 1010;
    // A reply larger than any emblem buffer is no emblem.
    static constexpr size_t kMaxDownloadBytes = 61440;
    static constexpr int kRetryLaterMsg = 3586;

    CEmblemDataMgr() { created = true; }
    virtual ~CEmblemDataMgr() = default;
    CEmblemDataMgr(const CEmblemDataMgr&) = delete;
    CEmblemDataMgr& operator=(const CEmblemDataMgr&) = delete;

    static bool CreateInstance();
    static void DestroyInstance();
    static CEmblemDataMgr* GetInstancePtr();
    static CEmblemDataMgr& GetInstance();

    // Both URLs from the data scripts; one that the scripts do not give
    // keeps its value.
    void GetUrl();
    void RequestDownload(int32_t guildId, int32_t version);
    // False while an upload is on its way (the window asks to try later).
    bool RequestUpload(int32_t guildId, const std::string& imagePath);
    void OnDownloaded(const AsyncWorkResult& result, long status, const std::string& body, int32_t guildId,
                      int32_t version);
    void OnUploaded(const AsyncWorkResult& result, const std::string& body, int32_t guildId);

    // The 0x0B36 packets of one downloaded image, in the order they are
    // handed to the connection (end first, start last).
    static std::vector<std::vector<uint8_t>> BuildTransferPackets(const std::string& body, int32_t guildId,
                                                                  int32_t version);

    // The connection the packets go into and 0x0B46 goes out on (the game
    // mode's); none: nothing is injected or sent.
    void SetConnectionSource(std::function<CConnection*()> source) { connectionSource_ = std::move(source); }
    // Tests: URLs and the identity the requests carry.
    void SetUrls(const std::string& upload, const std::string& download) {
        uploadUrl = upload;
        downloadUrl = download;
    }
    void SetIdentityOverride(std::optional<tal::web::WebIdentity> identity) { identity_ = std::move(identity); }
    // Tests: where the refusal's text goes instead of the modal box.
    void SetRefusalBox(std::function<void(const std::string&)> box) { refusalBox_ = std::move(box); }
    const std::string& GetUploadUrl() const { return uploadUrl; }
    const std::string& GetDownloadUrl() const { return downloadUrl; }
    bool IsUploadPending() const { return uploadPending_; }

    bool created = false;

private:
    tal::web::WebIdentity Identity() const;
    CConnection* Connection() const;

    std::string uploadUrl;
    std::string downloadUrl;
    bool uploadPending_ = false;
    std::optional<tal::web::WebIdentity> identity_;
    std::function<CConnection*()> connectionSource_;
    std::function<void(const std::string&)> refusalBox_;
};
