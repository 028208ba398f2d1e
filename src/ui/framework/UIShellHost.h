#pragma once
// The window manager's side of the application shell's seam: the cursor
// messages, the keys, the text-input switch, and the start-up and shut-down
// steps of the window manager. The program installs it (or a class derived
// from it) before start-up.
#include "app/ShellHost.h"

class UIShellHost : public tal::ShellHost {
public:
    void SendWindowMgrMsg(int message, int arg) override;
    UIShellHost();
    bool OnKeyDown(int key, intptr_t lParam, bool firstPress) override;
    void RefreshImeWindows() override;
    bool FocusTakesKey(int key) override;
    bool PassKeyToText() override;
    void ClearChatInput() override;
    void OfferImeShortcutKey(int key, intptr_t lParam) override;
    void ClearDragImage() override;
    void RemoveAllWindows() override;
    void SetScreenSize(int width, int height) override;
    // The window layout from the settings store at start-up, back at shut-down.
    void LoadLayout() override;
    void SaveLayout() override;
    void SetChosenSkin(const std::string& name) override;
    void LoadSkinList() override;
    std::string SkinPictureFolder() override;
};
