// Guild emblems: an upload keeps the image of a world's guild with the next
// version; a download answers the image of exactly that version, or 404.
// A guild keeps its emblem in a few worlds only.
#include "PracticeWeb.h"
#include "RouteFields.h"

#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace tal::practiceweb {
namespace {

constexpr size_t kMaxEmblemBytes = 51200;
constexpr size_t kMaxWorldsPerGuild = 4;

// World names are the players' text: the folder is a hash of it, never the
// name; the guild's files are named by its number, however it was written.
std::string WorldFolder(const std::string& world) { return "emblem/" + WorldKey(world); }

std::string EmblemBase(const httplib::Request& req, uint32_t guild) {
    return WorldFolder(PracticeWeb::FieldText(req, "WorldName")) + "/" + std::to_string(guild);
}

// Whether the guild may keep an emblem in the world: one it keeps there
// already, or a new one while it keeps fewer than the bound elsewhere.
bool WorldForGuild(const PracticeWeb& web, const std::string& base, uint32_t guild) {
    const std::filesystem::path root = web.GetOptions().dataDir;
    std::error_code ec;
    if (std::filesystem::exists(root / (base + ".version"), ec)) return true;
    const std::string file = std::to_string(guild) + ".version";
    size_t worlds = 0;
    for (std::filesystem::directory_iterator it(root / "emblem", ec), end; !ec && it != end; it.increment(ec))
        if (std::filesystem::exists(it->path() / file, ec) && ++worlds >= kMaxWorldsPerGuild) return false;
    return true;
}

void Upload(const httplib::Request& req, httplib::Response& res, PracticeWeb& web) {
    if (!web.TokenValid(req)) return PracticeWeb::Json(res, "{\"Type\":4,\"error\":\"token\"}", 403);
    const std::string type = PracticeWeb::FieldText(req, "ImgType");
    const std::string image = PracticeWeb::FieldText(req, "Img");
    uint32_t aid = 0, guild = 0;
    if (!ReadId(req, "GDID", guild) || (type != "BMP" && type != "GIF") || image.empty() ||
        image.size() > kMaxEmblemBytes)
        return PracticeWeb::Json(res, "{\"Type\":2}");
    // Only the guild's master changes its emblem.
    const auto facts = ReadId(req, "AID", aid) ? web.FactsOf(aid) : std::nullopt;
    if (!facts || facts->guild != guild || !facts->master)
        return PracticeWeb::Json(res, "{\"Type\":4,\"error\":\"guild\"}", 403);
    const std::string base = EmblemBase(req, guild);
    // The version read, raised and written with its image as one step.
    const auto lock = web.LockData();
    if (!WorldForGuild(web, base, guild)) return PracticeWeb::Json(res, "{\"Type\":2,\"error\":\"quota\"}", 413);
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
    uint32_t guild = 0;
    if (!ReadId(req, "GDID", guild) || !IsDecimalId(version)) {
        res.status = 404;
        return;
    }
    const std::string base = EmblemBase(req, guild);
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
    web.Post("/emblem/upload", Upload, kMaxEmblemBytes + kFormSlack);
    web.Post("/emblem/download", Download);
}

}  // namespace tal::practiceweb
