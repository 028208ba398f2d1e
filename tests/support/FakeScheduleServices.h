#pragma once
// A stand-in for everything the schedule kinds reach above the foundation:
// installs itself (and a chat-line recorder) for its lifetime and records
// what the kinds print, send and ask the game mode to do.
#include "foundation/ScheduleServices.h"
#include "foundation/UserNotice.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tal::test {

class FakeScheduleServices : public ScheduleServices {
public:
    struct Chat {
        std::string text;
        uint32_t colour;
    };
    struct ModeMsg {
        int message;
        int argument;
    };

    FakeScheduleServices() {
        SetScheduleServices(this);
        SetChatLineHandler([this](const std::string& text, uint32_t colour) { chat.push_back({text, colour}); });
    }
    ~FakeScheduleServices() override {
        SetChatLineHandler(nullptr);
        SetScheduleServices(nullptr);
    }
    FakeScheduleServices(const FakeScheduleServices&) = delete;
    FakeScheduleServices& operator=(const FakeScheduleServices&) = delete;

    // "<msg N>" unless a text is given in `messages`.
    std::string MsgStr(int number) override {
        auto it = messages.find(number);
        return it != messages.end() ? it->second : "<msg " + std::to_string(number) + ">";
    }
    bool IsGameModeCurrent() override { return gameMode; }
    void SendGameModeMsg(int message, int argument) override {
        if (!gameMode) ADD_FAILURE() << "game mode message " << message << " without a game mode";
        modeMsgs.push_back({message, argument});
    }
    void Send(int length, const uint8_t* bytes) override { sent.emplace_back(bytes, bytes + length); }
    bool IsMailComposeWndOpen() override { return mailOpen; }
    bool IsFeedingBlocked() override { return feedingBlocked; }
    CompanionState GetHomunState() override { return homun; }
    CompanionState GetPetState() override { return pet; }
    std::string GetPlayerName(int32_t id) override {
        nameRequests.push_back(id);
        auto it = names.find(id);
        return it != names.end() ? it->second : std::string();
    }

    // What the kinds see.
    std::map<int, std::string> messages;
    bool gameMode = false;
    bool mailOpen = false;
    bool feedingBlocked = false;
    CompanionState homun{0, false, 0};
    CompanionState pet{-1, false, 0};
    std::map<int32_t, std::string> names;

    // What the kinds did.
    std::vector<Chat> chat;
    std::vector<ModeMsg> modeMsgs;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<int32_t> nameRequests;
};

}  // namespace tal::test
