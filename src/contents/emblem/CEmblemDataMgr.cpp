/*
 * Connects the emblem web service with the game's packet stream. RequestDownload and RequestUpload
 * post asynchronous works, whose Complete comes back through OnDownloaded and OnUploaded. A
 * downloaded image is cut into packets and injected into the connection as if the server had sent
 * it; an accepted upload is announced to the server with its new version. GetUrl or SetUrls has to
 * supply the URLs before a request can reach the service. uploadPending_ holds uploads to one at a
 * time.
 */
#include "contents/emblem/CEmblemDataMgr.h"

#include "contents/asyncwork/ClientAsyncWorks.h"
#include "contents/http/WebReply.h"
#include "contents/http/WebServiceUrl.h"
#include "foundation/ByteWriter.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <json/value.h>

namespace {

std::unique_ptr<CEmblemDataMgr>& EmblemDataMgrInstance() {
    static std::unique_ptr<CEmblemDataMgr> instance;
    return instance;
}

// The length field counts the whole packet: two bytes each for id, length and kind and four each
// for guild id and version make the 14 of kTransferHead. A full piece gives 14 + 1010 = 1024, well
// within 16 bits.
std::vector<uint8_t> TransferPacket(uint16_t kind, int32_t guildId, int32_t version, const char* data, size_t size) {
    tal::ByteWriter w;
    w.U16(CEmblemDataMgr::kTransferPacket);
    w.U16(static_cast<uint16_t>(CEmblemDataMgr::kTransferHead + size));
    w.U16(kind);
    w.I32(guildId);
    w.I32(version);
    if (size > 0) w.Raw(data, size);
    return w.Bytes();
}

}  // namespace

bool CEmblemDataMgr::CreateInstance() {
    if (EmblemDataMgrInstance()) return false;
    EmblemDataMgrInstance() = std::make_unique<CEmblemDataMgr>();
    if (EmblemDataMgrInstance()->created) return true;
    EmblemDataMgrInstance().reset();
    return false;
}

void CEmblemDataMgr::DestroyInstance() { EmblemDataMgrInstance().reset(); }

CEmblemDataMgr* CEmblemDataMgr::GetInstancePtr() { return EmblemDataMgrInstance().get(); }

// Creates the manager on first use, whereas GetInstancePtr gives null when there is none. The
// works use the pointer form, so a late reply does not bring a destroyed manager back.
CEmblemDataMgr& CEmblemDataMgr::GetInstance() {
    if (!EmblemDataMgrInstance()) CreateInstance();
    return *EmblemDataMgrInstance();
}

void CEmblemDataMgr::GetUrl() {
    if (std::string url = tal::web::LuaUrl("EmblemDataUrl", "Upload"); !url.empty()) uploadUrl = url;
    if (std::string url = tal::web::LuaUrl("EmblemDataUrl", "Download"); !url.empty()) downloadUrl = url;
}

tal::web::WebIdentity CEmblemDataMgr::Identity() const {
    return identity_ ? *identity_ : tal::web::CurrentWebIdentity();
}

CConnection* CEmblemDataMgr::Connection() const {
    return connectionSource_ ? connectionSource_() : &CTalConnection::GetInstance();
}

void CEmblemDataMgr::RequestDownload(int32_t guildId, int32_t version) {
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return;
    const tal::web::WebIdentity id = Identity();
    works->PostEmblemDataDownload(downloadUrl, static_cast<int32_t>(id.accountId), id.TokenBytes(), id.worldName,
                                  guildId, version);
}

bool CEmblemDataMgr::RequestUpload(int32_t guildId, const std::string& imagePath) {
    // One flag covers all guilds: a second upload is refused until OnUploaded has run for the
    // first.
    if (uploadPending_) return false;
    auto* works = InstanceCAsyncWorkMgr();
    if (!works) return false;
    const tal::web::WebIdentity id = Identity();
    works->PostEmblemDataUpload(uploadUrl, static_cast<int32_t>(id.accountId), id.TokenBytes(), id.worldName,
                                guildId, imagePath);
    // Set after the post, so a missing work manager does not leave the flag up with no reply to
    // clear it.
    uploadPending_ = true;
    return true;
}

std::vector<std::vector<uint8_t>> CEmblemDataMgr::BuildTransferPackets(const std::string& body, int32_t guildId,
                                                                       int32_t version) {
    std::vector<std::vector<uint8_t>> packets;
    // Packets of kind 2 and kind 0 carry no image data and frame the pieces. As the injection
    // order is reversed on reading, the loop meets kind 0 first and kind 2 last.
    packets.push_back(TransferPacket(2, guildId, version, nullptr, 0));
    // Cut from the back: each injection goes in front of the last, so the
    // loop reads the body from its start.
    size_t remaining = body.size();
    // A body of 2500 bytes gives pieces at offsets 1490, 480 and 0 with 1010, 1010 and 480 bytes,
    // so the short piece is the start of the image. An empty body gives just the two framing
    // packets.
    while (remaining > 0) {
        const size_t chunk = std::min(remaining, kTransferChunk);
        packets.push_back(TransferPacket(1, guildId, version, body.data() + remaining - chunk, chunk));
        remaining -= chunk;
    }
    packets.push_back(TransferPacket(0, guildId, version, nullptr, 0));
    return packets;
}

void CEmblemDataMgr::OnDownloaded(const AsyncWorkResult& result, long status, const std::string& body,
                                  int32_t guildId, int32_t version) {
    // A transfer can succeed and still carry an error page, so the status must be 200 as well;
    // otherwise the page's bytes would be injected as an image.
    if (!result.ok || status != 200 || body.size() > kMaxDownloadBytes) return;
    CConnection* connection = Connection();
    if (!connection) return;
    for (const std::vector<uint8_t>& packet : BuildTransferPackets(body, guildId, version))
        connection->InjectReceived(static_cast<int>(packet.size()), packet.data());
}

void CEmblemDataMgr::OnUploaded(const AsyncWorkResult& result, const std::string& body, int32_t guildId) {
    // Any answer ends the wait; a lost one must not block the next upload.
    uploadPending_ = false;
    if (!result.ok) return;
    Json::Value root;
    if (!tal::web::ParseWebReply(body, root)) return;
    // A kind the service did not mean (a text, a fraction) is no answer.
    const Json::Value& type = root["Type"];
    if (!type.isIntegral()) return;
    switch (type.asLargestInt()) {
        case 1: {
            const Json::Value& number = root["version"];
            // A missing or null version is announced as 0, while one that is present but no 32-bit
            // integer ends the handling with nothing sent.
            int32_t version = 0;
            if (number.isInt()) version = number.asInt();
            else if (!number.isNull()) return;
            CConnection* connection = Connection();
            if (!connection) return;
            tal::ByteWriter w;
            w.U16(kUploadedPacket);
            w.I32(guildId);
            w.I32(version);
            // The packet is 2 + 4 + 4 = 10 bytes. If the connection's size for this id differs,
            // nothing is sent, as a wrong length would put the receiver out of step.
            if (static_cast<int>(w.Bytes().size()) != CConnection::GetPacketSize(kUploadedPacket)) return;
            connection->Send(static_cast<int>(w.Bytes().size()), w.Bytes().data());
            break;
        }
        // These three kinds share one answer: the retry message, shown by refusalBox_ if set and
        // by the window manager's box otherwise.
        case 2:
        case 3:
        case 4:
            if (refusalBox_)
                refusalBox_(MsgStr(kRetryLaterMsg));
            else
                UIWindowMgr::GetInstance().MessageBox(MsgStr(kRetryLaterMsg), 0, 0, 0, 0, kMessageBoxCaption, 280, 120);
            break;
        default:
            break;
    }
}
