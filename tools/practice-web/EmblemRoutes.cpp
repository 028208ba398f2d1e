// Guild emblems: an upload keeps the image of a world's guild with the next
// version; a download answers the image of exactly that version, or 404.
#include "PracticeWeb.h"
#include "RouteFields.h"

#include <httplib.h>

#include <cstdio>
#include <string>

namespace tal::practiceweb {
namespace {

constexpr size_t kMaxEmblemBytes = 51200;

// World names are the players' text: the folder is a hash of it, never the name.
std::string WorldFolder(const std::string& world) { return "emblem/" + WorldKey(world); }

std::string EmblemBase(const httplib::Request& req) {
    return WorldFolder(PracticeWeb::FieldText(req, "WorldName")) + "/" + PracticeWeb::FieldText(req, "GDID");
}

void Upload(const httplib::Request& req, httplib::Response& res, PracticeWeb& web) {
    if (!web.TokenValid(req)) return PracticeWeb::Json(res, "{\"Type\":4,\"error\":\"token\"}", 403);
    const std::string type = PracticeWeb::FieldText(req, "ImgType");
    const std::string image = PracticeWeb::FieldText(req, "Img");
    if (!IsDecimalId(PracticeWeb::FieldText(req, "GDID")) || (type != "BMP" && type != "GIF") || image.empty() ||
        image.size() > kMaxEmblemBytes)
        return PracticeWeb::Json(res, "{\"Type\":2}");
    // Only the guild's master changes its emblem.
    uint32_t aid = 0, guild = 0;
    const auto facts = ReadId(req, "AID", aid) && ReadId(req, "GDID", guild) ? web.FactsOf(aid) : std::nullopt;
    if (!facts || facts->guild != guild || !facts->master)
        return PracticeWeb::Json(res, "{\"Type\":4,\"error\":\"guild\"}", 403);
    const std::string base = EmblemBase(req);
    // The version read, raised and written with its image as one step.
    const auto lock = web.LockData();
    long version = 0;
    if (auto stored = web.ReadData(base + ".version")) version = std::atol(stored->c_str());
    ++version;
    if (!web.WriteData(base + ".img", image) || !web.WriteData(base + ".version", std::to_string(version)))
        return PracticeWeb::Json(res, "{\"Type\":3}");
    PracticeWeb::Json(res, "{\"Type\":1,\"version\":" + std::to_string(version) + "}");
}

void Download(const httplib::Request& req, httplib::Response& res, PracticeWeb& web) {
    if (!web.TokenValid(req)) return PracticeWeb::Json(res, "{\"error\":\"token\"}", 403);
    const std::string version = PracticeWeb::FieldText(req, "Version");
    if (!IsDecimalId(PracticeWeb::FieldText(req, "GDID")) || !IsDecimalId(version)) {
        res.status = 404;
        return;
    }
    const std::string base = EmblemBase(req);
    // Never between an upload's image and its version.
    const auto lock = web.LockData();
    auto stored = web.ReadData(base + ".version");
    auto image = web.ReadData(base + ".img");
    if (!stored || !image || std::atol(stored->c_str()) != std::atol(version.c_str())) {
        res.status = 404;
        return;
    }
    res.status = 200;
    res.set_content(*image, "application/octet-stream");
}

}  // namespace

void AddEmblemRoutes(PracticeWeb& web) {
    web.Post("/emblem/upload", Upload);
    web.Post("/emblem/download", Download);
}

}  // namespace tal::practiceweb
