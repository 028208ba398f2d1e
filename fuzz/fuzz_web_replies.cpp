// The web services' readers of outside input: a reply body as the client
// reads it, and a script file as the practice web service reads it. The
// first byte picks the reader.
#include "PracticeWeb.h"
#include "contents/http/WebReply.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 2) {
        case 0: {
            Json::Value root;
            if (tal::web::ParseWebReply(text, root) && !root.isObject()) __builtin_trap();
            break;
        }
        default: {
            std::map<std::string, tal::practiceweb::ScriptedAnswer> answers;
            std::string error;
            tal::practiceweb::ReadScriptFile(text, answers, error);
            break;
        }
    }
    return 0;
}
