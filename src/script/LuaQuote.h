#pragma once
// Values the client writes into Lua files that it runs again later.
#include <string>

namespace tal::lua {

// The text as a Lua string literal, quoted and escaped as string.format's
// %q does: the value reads back byte for byte and can never end the string
// early and run as code.
std::string Quote(const std::string& text);

}  // namespace tal::lua
