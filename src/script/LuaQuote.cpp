#include "script/LuaQuote.h"

#include <cstdio>

namespace tal::lua {

std::string Quote(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': {
                // A digit after the escape would be read as part of it.
                bool digitNext = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
                out += digitNext ? "\\000" : "\\0";
                break;
            }
            default: out += static_cast<char>(c); break;
        }
    }
    out += '"';
    return out;
}

}  // namespace tal::lua
