/*
 * Passes the application shell's calls on to the window manager and skin manager singletons. The
 * object keeps no state of its own: each call fetches the singleton again and returns its answer
 * unchanged or tests it briefly. The constructor does the one-time wiring instead, registering the
 * IME window classes and giving the language code its paste guard.
 */
#include "ui/framework/UIShellHost.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/WindowMessages.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIImeWindows.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWindow.h"
#include "app/CLanguage.h"

void UIShellHost::SendWindowMgrMsg(int message, int arg) { UIWindowMgr::GetInstance().SendMsg(message, {}, arg); }

UIShellHost::UIShellHost() {
    tal::ui::RegisterImeWindowClasses();
    // The guard captures nothing and looks up the focus when it is called, so it follows later
    // focus changes. It answers false while the macro answer edit has the focus.
    CLanguage::SetPasteGuard([] {
        // Both empty compare equal too: no paste without a focus.
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        return mgr.GetFocus() != mgr.m_macroAnswerEdit;
    });
}

bool UIShellHost::OnKeyDown(int key, intptr_t lParam, bool firstPress) {
    // A held key repeats its key-down; the manager sees each, as typed.
    (void)firstPress;
    return UIWindowMgr::GetInstance().OnKeyDown(key, lParam, 1);
}

void UIShellHost::RefreshImeWindows() { tal::ui::RefreshImeWindows(); }

bool UIShellHost::FocusTakesKey(int key) {
    UIWindow* focus = UIWindowMgr::GetInstance().GetFocus();
    // Only an answer of exactly 3 counts as taking the key; without a focused window the answer is
    // false.
    return focus && focus->SendMsg(nullptr, 256, key) == 3;
}

bool UIShellHost::PassKeyToText() { return UIWindowMgr::GetInstance().m_passKeyToText != 0; }

void UIShellHost::ClearChatInput() { UIWindowMgr::GetInstance().ClearChatInput(); }

void UIShellHost::OfferImeShortcutKey(int key, intptr_t lParam) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    // The key goes on only while the chat input has the focus; otherwise it is dropped here.
    if (mgr.IsChatInputFocused()) mgr.OnImeShortcutKey(key, lParam);
}

void UIShellHost::ClearDragImage() { UIWindowMgr::GetInstance().ClearDragImage(); }

void UIShellHost::RemoveAllWindows() { UIWindowMgr::GetInstance().RemoveAllWindows(); }

void UIShellHost::SetScreenSize(int width, int height) { UIWindowMgr::GetInstance().SetScreenSize(width, height); }

void UIShellHost::LoadLayout() { UIWindowMgr::GetInstance().LoadLayout(); }

void UIShellHost::SaveLayout() { UIWindowMgr::GetInstance().SaveLayout(); }

void UIShellHost::SetChosenSkin(const std::string& name) { CSkinMgr::GetInstance().SetChosenName(name); }

void UIShellHost::LoadSkinList() { CSkinMgr::GetInstance().LoadSkinList(); }

std::string UIShellHost::SkinPictureFolder() { return CSkinMgr::GetInstance().GetPictureFolder(); }
