/*
 * Loads bitmaps through the resource manager and passes cursor and balloon requests to the current
 * mode, doing nothing when there is none.
 */
#include "ui/controls/ControlBitmaps.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/ClientInfo.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"

CBitmapRes* LoadControlBitmap(const std::string& name, bool resolve) {
    if (name.empty()) return nullptr;
    const std::string path = resolve ? ResolveUiPath(name) : name;
    // The cast also gives null for a path that yields a resource of another type, so callers have
    // one failure value.
    return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path.c_str()));
}

CBitmapRes* LoadServiceBitmap(const std::string& name) {
    return LoadControlBitmap(name, GetClientInfo().serviceType != 0);
}

void SetModeCursor(int type) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(type);
}

void ShowModeBalloon(const std::string& text, int screenX, int screenY) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->ShowBalloonText(text, screenX, screenY, -1, 0);
}
