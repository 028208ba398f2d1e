#pragma once
// What the schedule kinds reach above the foundation: the message table, the
// game mode, the game-server connection, the window manager and the game
// state. The higher subsystems implement it and install it at start-up; until
// then nothing is reachable (no game mode, no companions, nothing sent). Chat
// lines go through tal::ChatLine (UserNotice.h). Main thread only.
#include <cstdint>
#include <string>

namespace tal {

// A homunculus or pet as the game state holds it.
struct CompanionState {
    int32_t id = 0;  // homunculus: 0 = none; pet: -1 = none
    bool present = false;
    int32_t hunger = 0;
};

class ScheduleServices {
public:
    virtual ~ScheduleServices() = default;

    // MsgStr(number): never fails; unknown numbers give a placeholder text.
    virtual std::string MsgStr(int number) = 0;
    // Whether the game mode is current (GetGameMode() answers non-null).
    virtual bool IsGameModeCurrent() = 0;
    // CGameMode::SendMsg(message, argument, 0, 0, 0) of the current game
    // mode; nothing when there is none.
    virtual void SendGameModeMsg(int message, int argument) = 0;
    // CConnection::Send(length, bytes): queues a copy of one whole packet.
    virtual void Send(int length, const uint8_t* bytes) = 0;
    // The window manager's mail compose window is open.
    virtual bool IsMailComposeWndOpen() = 0;
    // The window manager's feeding-blocked state is set.
    virtual bool IsFeedingBlocked() = 0;
    virtual CompanionState GetHomunState() = 0;
    virtual CompanionState GetPetState() = 0;
    // The player-name cache: a name, or a stand-in text while it is fetched.
    virtual std::string GetPlayerName(int32_t characterId) = 0;
};

// Null uninstalls.
void SetScheduleServices(ScheduleServices* services);
// The installed services, or ones that reach nothing.
ScheduleServices& GetScheduleServices();

}  // namespace tal
