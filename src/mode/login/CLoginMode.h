#pragma once
// The login mode: from the start screen through account login, the server
// list and character selection, creation and deletion to the hand-over to
// the map server, with its own packet loop and keep-alive. The windows call
// the request operations below; the mode's state is plain data so that it
// can be driven and checked without them.
#include "app/CMode.h"
#include "network/GamePackets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CConnection;

class CLoginMode : public CMode {
public:
    // Sub-states.
    enum State {
        kStart = 0,          // the start screen
        kAccountLogin = 1,   // the login window
        kAwaitAccount = 2,   // the account server is asked
        kServerList = 3,     // the server list
        kAwaitCharList = 4,  // the character server is asked
        kCharSelect = 5,     // the character list
        kMakeChar = 6,       // the creation window
        kAwaitChar = 7,      // a creation, deletion or selection is under way
        kHandOver = 8,       // the map server is chosen: the game mode follows
        kTerms = 9,          // the terms of use wait for the player's agreement
        kUServerCharSelect = 19,  // window 127 over its background
        kReplaySelect = 27,  // started for replays: the replay list (window 186)
        kReplayStart = 28,   // a replay is set up: the game mode plays it
        kSecondPassword = 29,  // a keypad over the character list asks for the second password
    };
    static constexpr uint32_t kKeepAliveMs = 12000;
    static constexpr uint32_t kAnswerTimeoutMs = 30000;
    static constexpr uint32_t kClientVersion = 1;
    // The terms window (16) answers with message 10018 and its button; the
    // question that follows a refusal (window 20) with 10026 on OK.
    static constexpr int kTermsWindow = 16;
    static constexpr int kAskAgainWindow = 20;
    static constexpr int kMsgTermsAnswer = 10018;
    static constexpr int kMsgAgreedOnAsking = 10026;
    static constexpr int kAgreeButton = 203;
    static constexpr int kDisagreeButton = 186;

    explicit CLoginMode(CConnection& connection);
    ~CLoginMode() override;

    // name: unused by the login mode. Starts at the start screen, or at the
    // character list when the game mode sent the player back to it.
    void Init(const char* name) override;
    int Run() override;
    void Exit() override;
    // One frame: window messages, the packet loop, the keep-alive, drawing.
    void OnUpdate() override;
    // The packet loop alone (tests drive it without a display).
    void PollNetwork();
    // 8: whether slot a1 holds a character; the mode's answer is an int, too
    // small for the record's address, so a2 (const uint8_t**), when not 0,
    // receives the record (null for an empty slot).
    // 10011: leave the character selection for the login screen.
    // 10013: the e-mail box is built (an earlier answer is forgotten);
    // 10012 (const char*): its answer, which the next deletion carries.
    // 10027: play the replay that the replay list opened (StartReplay).
    // 10018 (0, button) and 10026: the answers to the terms (OnTermsAnswer).
    int SendMsg(int msg, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) override;
    void OnChangeState(int state) override;

    // The login mode while one exists (its windows reach it here).
    static CLoginMode* Current();
    // The 155-byte record of the character whose slot byte is `slot`, or null.
    const uint8_t* CharacterRecordOfSlot(int slot) const;

    // The start screen is over: the terms of use when there are some that
    // were not agreed to in this run, else the login window.
    void LeaveStartScreen();

    // ---- What the windows ask ----------------------------------------------
    void ShowLoginWindow() { OnChangeState(kAccountLogin); }
    void ShowMakeCharacter(int slot);
    // Enciphers the password, sends the login and clears every copy of the
    // password, the caller's included.
    bool RequestLogin(const std::string& account, std::string& password);
    bool SelectServer(size_t index);
    bool SelectCharacter(int slot);
    bool MakeCharacter(const tal::net::CharMake& make);
    // Sends the deletion with the e-mail box's answer, then forgets the answer.
    bool DeleteCharacter(uint32_t charId);
    void BackToLogin(const std::string& message);
    // The replay open for reading: the game state is emptied of the lists
    // the recording fills, takes the recorded identity and the game mode
    // follows on the recorded map; sending stops for good. False, with a
    // message, when no replay is open or one already runs.
    bool StartReplay();
    // The replay list of a client started for replays: what an earlier
    // playback left is closed, the folder scanned, window 186 filled with
    // its files and the first one chosen.
    void EnterReplaySelect();
    // The language picked on the login screen: the first one or English
    // (service type 19 offers both); the tips of the day follow it.
    void PickLanguage(bool firstLanguage);

    // ---- State the windows show ------------------------------------------------
    std::string message;  // the last error or notice, empty when none
    std::vector<tal::net::ServerEntry> servers;
    std::vector<std::array<uint8_t, tal::net::kCharacterRecordSize>> characterRecords;
    uint8_t maxSlots = 0;
    int selectedSlot = -1;
    uint32_t packetsHandled = 0;
    // Off in the tests of the packet logic, which run without windows.
    bool showWindows = true;

private:
    // What entering the login screen resets and reads for a new login.
    void PrepareNewLogin();
    // The account- and character-linked settings of the web services.
    void ResetLinkedSettings();
    void LoadLinkedSettings(bool character);
    bool Connect(const std::string& ip, int port, int sequenceRestart);
    void Dispatch(const uint8_t* packet, int length);
    void OnCharacterChosen(const tal::net::CharChosen& chosen);
    // 0x08FD: 0 renames the pending character in the list, else it keeps its name.
    void OnRenameAnswer(uint32_t result);
    void FillGameState(const tal::net::CharacterRecord& record);
    void Fail(const std::string& text);
    void Send(const std::vector<uint8_t>& packet);
    // Opens the window of a sub-state and closes the other login windows.
    void ShowWindowsOf(int state);
    // The second password's packets (false: one that does not read), the
    // keypad its state opens, and the values' start for a new character server.
    bool HandleSecondPassword(const uint8_t* packet, int length);
    void EnterSecondPasswordState();
    void ResetSecondPassword();
    void ShowSecondPwdText(const std::string& text);
    void CloseKeypad(int id);
    // CLoginModeTerms.cpp
    void ShowTermsWindow();
    int OnTermsAnswer(int button);

    CConnection& connection_;
    std::vector<uint8_t> buffer_;
    bool awaitAccountId_ = false;  // the character server's 4 bytes without id
    bool connected_ = false;
    uint32_t lastKeepAlive_ = 0;
    uint32_t askedAt_ = 0;
    static inline bool launcherTokenUsed_ = false;  // once per program run
    static inline bool termsAgreed_ = false;        // once per program run
    std::string termsText_;
    bool noticeOpened_ = false;
    // The e-mail address or birth date that confirms the next deletion.
    std::string deleteConfirmation_;
    void ForgetDeleteConfirmation();
};
