#include "mode/game/WebServiceStartup.h"

#include "app/CMode.h"
#include "app/ClientInfo.h"
#include "contents/http/CCURLMgr.h"
#include "contents/http/WebServiceUrl.h"
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"

namespace tal {

namespace {

// The URL tables and GetTableStringValueForC; the address part of a
// deployment's may sit in a file of its own, read first.
constexpr const char* kUrlBaseScript = "Lua Files\\WebService\\WebServiceBase";
constexpr const char* kUrlTableScript = "Lua Files\\WebService\\WebServiceUrl";

}  // namespace

bool CreateWebServices() {
    if (!CCURLMgr::CreateInstance()) return false;
    CCURLMgr::SetCodePage(ServiceCodePage());
    // A connection of clientinfo.xml may choose another language later.
    SetServiceCodePageListener(&CCURLMgr::SetCodePage);
    const ClientInfo& info = GetClientInfo();
    web::SetWebServiceHosts({info.webServiceFirst, info.webServiceSecond, info.webServiceLocal});
    if (CLuaMgr* lua = GetGameState().GetLuaMgr()) {
        lua->LoadFile(kUrlBaseScript, true, false);
        lua->LoadFile(kUrlTableScript, true, false);
    }
    return true;
}

void DestroyWebServices() {
    SetServiceCodePageListener(nullptr);
    CCURLMgr::DestroyInstance();
}

}  // namespace tal
