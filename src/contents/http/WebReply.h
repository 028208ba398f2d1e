#pragma once
// A web service's JSON reply, read with comments allowed. False (and root
// untouched) for a body that does not parse or is not one object.
#include <string>

#include <json/value.h>

namespace tal::web {

bool ParseWebReply(const std::string& body, Json::Value& root);

}  // namespace tal::web
