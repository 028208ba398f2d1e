#include "ui/framework/UIShellHost.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/WindowMessages.h"
#include "ui/framework/UIWindowMgr.h"

void UIShellHost::SendWindowMgrMsg(int message, int arg) { UIWindowMgr::GetInstance().SendMsg(message, {}, arg); }

bool UIShellHost::OnKeyDown(int key, intptr_t, bool firstPress) {
    if (key != tal::platform::VK_SNAPSHOT && key != tal::platform::VK_SCROLL) return false;
    if (!firstPress) return true;
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SendMsg(68, 0, 0, 0, 0);
    return true;
}

bool UIShellHost::PassKeyToText() { return UIWindowMgr::GetInstance().m_passKeyToText != 0; }

void UIShellHost::ClearChatInput() { UIWindowMgr::GetInstance().ClearChatInput(); }

void UIShellHost::ClearDragImage() { UIWindowMgr::GetInstance().ClearDragImage(); }

void UIShellHost::RemoveAllWindows() { UIWindowMgr::GetInstance().RemoveAllWindows(); }

void UIShellHost::SetScreenSize(int width, int height) { UIWindowMgr::GetInstance().SetScreenSize(width, height); }

void UIShellHost::LoadLayout() { UIWindowMgr::GetInstance().LoadLayout(); }

void UIShellHost::SaveLayout() { UIWindowMgr::GetInstance().SaveLayout(); }
