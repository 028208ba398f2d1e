#pragma once
// The web services' URL tables of the sample data. The address is the
// deployment's: run.sh writes WebServiceBase (the practice web service's
// "http://127.0.0.1:<port>") into a file of its own on disk, read first;
// without it every URL is empty and every request fails at once.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// "Lua Files\WebService\WebServiceUrl": the tables and GetTableStringValueForC.
inline constexpr const char kSampleWebServiceUrls[] = R"(
local base = WebServiceBase or ""
local function At(path)
  if type(base) ~= "string" or base == "" then return "" end
  return base .. path
end

AccountLinkedUserDataUrl = { Save = At("/account/save"), Load = At("/account/load") }
EmblemDataUrl = { Upload = At("/emblem/upload"), Download = At("/emblem/download") }
TwitterDataUrl = { Upload = At("/twitter/upload"), Auth = At("/twitter/auth") }

function GetTableStringValueForC(tableName, key)
  local t = _G[tableName]
  if type(t) ~= "table" then return "" end
  local value = t[key]
  if type(value) ~= "string" then return "" end
  return value
end
)";

// Adds it to files, named below the archive's root ("data/LuaFiles514/...").
void AddSampleWebServiceAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
