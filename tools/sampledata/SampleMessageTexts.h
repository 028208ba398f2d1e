#pragma once
// English texts of the sample's message file for the numbers the client also
// knows a built-in text for.
#include <map>
#include <string>

namespace tal::tools {

std::map<int, std::string> BuiltInNumberTexts();

}  // namespace tal::tools
