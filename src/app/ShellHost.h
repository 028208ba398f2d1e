#pragma once
// What the application shell reaches above itself: the window manager, the
// content managers' saves and the per-frame services of the higher layers.
// The program installs the higher subsystems' side at start-up; this base
// reaches nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace tal {

class ShellHost {
public:
    virtual ~ShellHost() = default;

    // UIWindowMgr::SendMsg with one number (15 cursor type, 16 cursor frame).
    virtual void SendWindowMgrMsg(int message, int arg);
    // UIWindowMgr::OnKeyDown: true when the window manager took the key.
    virtual bool OnKeyDown(int key, intptr_t lParam, bool firstPress);
    // Whether the window manager lets typed characters through to the text input.
    virtual bool PassKeyToText();
    virtual void ClearChatInput();
    // A key the window manager left for the text input, while the focus is in
    // the chat window's input: a letter the input method took may pick a
    // shortcut slot in key-shortcut mode.
    virtual void OfferImeShortcutKey(int key, intptr_t lParam);
    // After a handled input-method message: the candidate window (51) shows
    // the language object's candidate page or goes, the key-stroke window
    // (85) shows its composition or goes.
    virtual void RefreshImeWindows();
    // Whether the focused window takes the key itself (answers 3 to message
    // 256), so that the text input must not see it.
    virtual bool FocusTakesKey(int key);
    // The account-linked data saved, and in the game mode also the character's
    // and the recruiting stopped: the program is about to quit.
    virtual void SaveLinkedDataOnQuit(bool gameMode);
    // Shut-down and start-up of the window manager.
    virtual void ClearDragImage();
    virtual void RemoveAllWindows();
    virtual void SaveLayout();
    virtual void SetScreenSize(int width, int height);
    virtual void LoadLayout();
    // Interface skins: the saved choice (from the options), the list made at
    // start-up, and the chosen skin's picture folder ("" for none).
    virtual void SetChosenSkin(const std::string& name);
    virtual void LoadSkinList();
    virtual std::string SkinPictureFolder();
    // Work the higher layers do once a frame (completing asynchronous work).
    virtual void OnFrame();
};

// What SaveLinkedDataOnQuit runs (installed by the content managers, which
// sit above the shell); null uninstalls.
void SetLinkedDataSaver(std::function<void(bool gameMode)> saver);

// Null uninstalls.
void SetShellHost(ShellHost* host);
ShellHost& GetShellHost();

}  // namespace tal
