/*
 * Keeps one JSON document for each world, account and character behind a load and a save route.
 * Both refuse with 403 unless the token holds and both ids can be read. A save then goes through
 * the quota and MergeSave, and answers Type 1 only once the document is written.
 */
#include <httplib.h>
#include <json/writer.h>

#include "LinkedDataStore.h"
#include "PracticeWeb.h"

namespace tal::practiceweb {

namespace {

// "charconfig/<world>_<account id>_<character id>.json"
bool CharacterFile(const httplib::Request& req, std::string& name) {
    uint32_t aid = 0, gid = 0;
    if (!ReadId(req, "AID", aid) || !ReadId(req, "GID", gid)) return false;
    name = "charconfig/" + WorldKey(PracticeWeb::FieldText(req, "WorldName")) + "_" + std::to_string(aid) + "_" +
           std::to_string(gid) + ".json";
    return true;
}

}  // namespace

// Load: Type 1 with the stored levels, Type 4 when none are stored (the
// client then takes this computer's). Save: the sent tables replace the
// stored ones.
void AddCharacterRoutes(PracticeWeb& web) {
    web.Post("/charconfig/load", [](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        std::string name;
        if (!w.TokenValid(req) || !CharacterFile(req, name)) return Refuse(res, 403, "token");
        const Json::Value stored = ReadStored(w, name);
        Json::Value reply(Json::objectValue);
        reply["Type"] = stored.isObject() ? 1 : 4;
        if (stored.isObject()) reply["data"] = stored;
        PracticeWeb::Json(res, Json::FastWriter().write(reply));
    });
    web.Post("/charconfig/save", [](const httplib::Request& req, httplib::Response& res, PracticeWeb& w) {
        std::string name;
        if (!w.TokenValid(req) || !CharacterFile(req, name)) return Refuse(res, 403, "token");
        // AID 12 gives "_12_", found in the names of all its characters' files. The closing
        // underscore tells it from a character id of 12, which is followed by ".json".
        const std::string mark = "_" + PracticeWeb::FieldText(req, "AID") + "_";
        if (!w.WithinQuota("charconfig", mark, name, kMaxCharacterFiles)) return Refuse(res, 413, "quota");
        // False covers unreadable data, a merged document over the size limit and a failed write
        // alike.
        if (!MergeSave(w, req, name)) return Refuse(res, 400, "data");
        PracticeWeb::Json(res, "{\"Type\":1}");
    }, kMaxStoredDocument + kFormSlack);
}

}  // namespace tal::practiceweb
