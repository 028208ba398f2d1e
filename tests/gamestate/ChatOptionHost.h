/*
 * Implements the host interface over plain public fields: a test sets a field to choose an answer
 * and reads it to see what was handed over. Whispers and stat requests are collected in call order
 * instead, so repeated calls can be counted.
 */
#pragma once
// A host for the option and chat command tests: keeps what the game state
// hands to the sound manager, the skin manager, the window manager and the
// game mode, and answers with it.
#include "gamestate/GameStateHost.h"

#include <string>
#include <vector>

namespace tal::test {

class ChatOptionHost : public GameStateHost {
public:
    // Constructing the object makes it the current host and destroying it leaves none, so it must
    // live as long as the code that asks it.
    ChatOptionHost() { SetGameStateHost(this); }
    ~ChatOptionHost() override { SetGameStateHost(nullptr); }
    // The host is registered by address. A copy would not be the registered one, yet its
    // destructor would unregister the original.
    ChatOptionHost(const ChatOptionHost&) = delete;
    ChatOptionHost& operator=(const ChatOptionHost&) = delete;

    int GetServiceType() override { return serviceType; }
    int GetServerType() override { return serverType; }
    int GetStreamVolume() override { return streamVolume; }
    int GetStreamTargetVolume() override { return streamTarget; }
    int GetEffectVolume() override { return effectVolume; }
    void SetStreamVolume(int v) override { streamVolume = v; }
    void SetStreamTargetVolume(int v) override { streamTarget = v; }
    void SetEffectVolume(int v) override { effectVolume = v; }
    void Set3DVolume(int v) override { volume3d = v; }
    std::string GetSkinName() override { return skinName; }
    void SetSkinName(const std::string& name) override { skinName = name; }
    bool GetCanSetChatMode() override { return canSetChatMode; }
    void SetCanSetChatMode(bool on) override { canSetChatMode = on; }
    void SetMainWindowClientSize(int w, int h) override {
        clientWidth = w;
        clientHeight = h;
    }
    // The position is written even when hasWindow is false; the return value alone tells whether
    // there is a window.
    bool GetMainWindowPos(int& x, int& y) override {
        x = windowX;
        y = windowY;
        return hasWindow;
    }
    bool IsMonsterSnapOnNoSkill() override { return monsterSnap; }
    void SetChatText(const std::string& text) override { chatText = text; }
    // Joins the name with the chat text of this moment, so the text must be set first: "(Hi) hey"
    // and Ann give "Ann: (Hi) hey".
    void WhisperGreeting(const std::string& name) override { whispers.push_back(name + ": " + chatText); }
    void RequestStatUp(int code, int amount) override {
        // One string per request, code first: code 13 with amount 5 is kept as "13 5".
        statRequests.push_back(std::to_string(code) + " " + std::to_string(amount));
    }

    int serviceType = 0;
    int serverType = 0;
    int streamVolume = 0, streamTarget = 0, effectVolume = 0, volume3d = 0;
    std::string skinName;
    bool canSetChatMode = false;
    int clientWidth = 0, clientHeight = 0;
    bool hasWindow = true;
    int windowX = 0, windowY = 0;
    bool monsterSnap = false;
    std::string chatText;
    std::vector<std::string> whispers;
    std::vector<std::string> statRequests;
};

}  // namespace tal::test
