// Merchant-store set-ups: one per world, account, character and store kind,
// each in a file of its own.
#include <httplib.h>
#include <json/json.h>

#include <string>

#include "PracticeWeb.h"
#include "RouteFields.h"

namespace tal::practiceweb {

namespace {

// Set-ups an account keeps (worlds, characters, kinds) and the size of one.
constexpr size_t kMaxStoreFiles = 64;
constexpr size_t kMaxStoreBytes = 256u << 10;
// The client writes the set-up spaced out: its post may be a few times the stored size.
constexpr size_t kMaxPostedStore = 4 * kMaxStoreBytes + kFormSlack;

// Empty for fields that name no set-up.
std::string StoreFile(const httplib::Request& req) {
    const std::string aid = PracticeWeb::FieldText(req, "AID");
    const std::string gid = PracticeWeb::FieldText(req, "GID");
    const std::string type = PracticeWeb::FieldText(req, "Type");
    if (!IsDecimalId(aid) || !IsDecimalId(gid) || (type != "0" && type != "1")) return {};
    return "store/" + WorldKey(PracticeWeb::FieldText(req, "WorldName")) + "_" + aid + "_" + gid + "_" + type + ".json";
}

}  // namespace

void AddStoreRoutes(PracticeWeb& web) {
    web.Post("/MerchantStore/save", [](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        if (!w.TokenValid(req)) return PracticeWeb::Json(res, R"({"Type":3})", 403);
        const std::string file = StoreFile(req);
        Json::Value document;
        Json::Reader reader;
        if (file.empty() || !reader.parse(PracticeWeb::FieldText(req, "data"), document) || !document.isObject() ||
            !document["data"].isObject())
            return PracticeWeb::Json(res, R"({"Type":2})");
        const std::string bytes = Json::FastWriter().write(document["data"]);
        if (bytes.size() > kMaxStoreBytes ||
            !w.WithinQuota("store", "_" + PracticeWeb::FieldText(req, "AID") + "_", file, kMaxStoreFiles))
            return PracticeWeb::Json(res, R"({"Type":2})", 413);
        if (!w.WriteData(file, bytes))
            return PracticeWeb::Json(res, R"({"Type":2})", 500);
        PracticeWeb::Json(res, R"({"Type":1})");
    }, kMaxPostedStore);

    web.Post("/MerchantStore/load", [](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        if (!w.TokenValid(req)) return PracticeWeb::Json(res, R"({"Type":3})", 403);
        const std::string file = StoreFile(req);
        Json::Value record;
        Json::Reader reader;
        const auto stored = file.empty() ? std::nullopt : w.ReadData(file);
        if (!stored || !reader.parse(*stored, record) || !record.isObject())
            return PracticeWeb::Json(res, R"({"Type":4})");
        Json::Value root;
        root["Type"] = 1;
        root["data"] = record;
        PracticeWeb::Json(res, Json::FastWriter().write(root));
    });
}

}  // namespace tal::practiceweb
