/*
 * Stores the URL script as plain text without its terminating zero, replacing an entry already
 * under that name.
 */
#include "SampleWebServiceAssets.h"

#include <cstring>

namespace tal::tools {

void AddSampleWebServiceAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const char* text = kSampleWebServiceUrls;
    files["data/LuaFiles514/Lua Files/WebService/WebServiceUrl.lub"] =
        std::vector<uint8_t>(text, text + std::strlen(text));
}

}  // namespace tal::tools
