/*
 * Reads and merges the JSON documents behind the account and character routes, and writes their
 * refusals. ReadStored gives null for a missing or unparsable file, which MergeSave treats as an
 * empty document.
 */
#include "LinkedDataStore.h"

#include <cstdio>

#include <httplib.h>
#include <json/reader.h>
#include <json/writer.h>

#include "PracticeWeb.h"

namespace tal::practiceweb {

namespace {

bool ParseObject(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors) && out.isObject();
}

}  // namespace

Json::Value ReadStored(const PracticeWeb& web, const std::string& name) {
    Json::Value stored;
    const std::optional<std::string> bytes = web.ReadData(name);
    if (!bytes || !ParseObject(*bytes, stored)) return Json::Value();
    return stored;
}

bool MergeSave(PracticeWeb& web, const httplib::Request& req, const std::string& name) {
    Json::Value document;
    // The form field "data" holds an object whose own "data" member holds the sections.
    if (!ParseObject(PracticeWeb::FieldText(req, "data"), document) || !document["data"].isObject()) return false;
    // From the read to the write: a concurrent save of another section is not lost.
    const auto lock = web.LockData();
    Json::Value stored = ReadStored(web, name);
    if (!stored.isObject()) stored = Json::Value(Json::objectValue);
    // Sections are replaced whole: stored {"a":1,"b":2} and sent {"b":3} give {"a":1,"b":3}.
    for (const std::string& key : document["data"].getMemberNames()) stored[key] = document["data"][key];
    const std::string bytes = Json::FastWriter().write(stored);
    // Measured after the merge, so even a small save is refused if the total grows too large; the
    // stored file then stays as it was.
    if (bytes.size() > kMaxStoredDocument) return false;
    return web.WriteData(name, bytes);
}

void Refuse(httplib::Response& res, int status, const char* why) {
    Json::Value body(Json::objectValue);
    body["Type"] = 0;
    body["error"] = why;
    PracticeWeb::Json(res, Json::FastWriter().write(body), status);
}

}  // namespace tal::practiceweb
