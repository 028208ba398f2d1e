/*
 * Keeps one JSON document for each world and account behind a load and a save route. Both check
 * the token first and then build the file name, refusing with 403 if either fails. A save must
 * also fit the quota before its sections are merged into the stored document.
 */
#include <httplib.h>
#include <json/writer.h>

#include "LinkedDataStore.h"
#include "PracticeWeb.h"

namespace tal::practiceweb {

namespace {

// "account/<world>_<account id>.json"
bool AccountFile(const httplib::Request& req, std::string& name) {
    uint32_t aid = 0;
    if (!ReadId(req, "AID", aid)) return false;
    name = "account/" + WorldKey(PracticeWeb::FieldText(req, "WorldName")) + "_" + std::to_string(aid) + ".json";
    return true;
}

}  // namespace

// Load: Type 1 with the stored sections, Type 2 when nothing is stored.
// Save: the sent sections replace the stored ones; the others stay.
void AddAccountRoutes(PracticeWeb& web) {
    web.Post("/account/load", [](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        std::string name;
        if (!w.TokenValid(req) || !AccountFile(req, name)) return Refuse(res, 403, "token");
        const Json::Value stored = ReadStored(w, name);
        Json::Value reply(Json::objectValue);
        // A stored file that does not parse as an object also gives Type 2, since ReadStored
        // returns null for it.
        reply["Type"] = stored.isObject() ? 1 : 2;
        if (stored.isObject()) reply["data"] = stored;
        PracticeWeb::Json(res, Json::FastWriter().write(reply));
    });
    web.Post("/account/save", [](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        std::string name;
        if (!w.TokenValid(req) || !AccountFile(req, name)) return Refuse(res, 403, "token");
        // AID 12 gives "_12.json", which leaves the world out; the leading underscore keeps it
        // from occurring in "_112.json".
        const std::string mark = "_" + PracticeWeb::FieldText(req, "AID") + ".json";
        if (!w.WithinQuota("account", mark, name, kMaxAccountFiles)) return Refuse(res, 413, "quota");
        if (!MergeSave(w, req, name)) return Refuse(res, 400, "data");
        PracticeWeb::Json(res, "{\"Type\":1}");
    }, kMaxStoredDocument + kFormSlack);
}

}  // namespace tal::practiceweb
