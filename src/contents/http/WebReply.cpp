#include "contents/http/WebReply.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace tal::web {

bool ParseWebReply(const std::string& body, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string errors;
    // The reader throws past its nesting limit: a deep reply is no reply, never the end of the program.
    try {
        if (!reader->parse(body.data(), body.data() + body.size(), &parsed, &errors)) return false;
    } catch (const std::exception&) {
        return false;
    }
    if (!parsed.isObject()) return false;
    root = std::move(parsed);
    return true;
}

}  // namespace tal::web
