/*
 * Answers lookups from maps that a test fills, and turns requests for a change into short text
 * lines in one list. Since the recorded calls share that list, a test can check their order across
 * guild, party, friend and window work with one comparison. Looking up an actor of the world
 * leaves no line, while asking for a player's name does.
 */
#pragma once
// The game-state host as the guild, party, friend and chat-ban code reach
// it: a world of actors by id, a name dictionary and windows, each call
// recorded in `calls`.
#include "support/FakeGameStateHost.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tal::test {

class FakeSocialHost : public FakeGameStateHost {
public:
    using FakeGameStateHost::FakeGameStateHost;

    void SetActorGuildId(int32_t characterId, int32_t guildId) override {
        Note("ActorGuild " + std::to_string(characterId) + "=" + std::to_string(guildId));
    }
    void SetPlayerActorGuildId(int32_t guildId) override { Note("PlayerGuild " + std::to_string(guildId)); }
    void RefreshGuildWindows() override { Note("RefreshGuildWindows"); }
    void InvalidateGuildTabWindow() override { Note("InvalidateGuildTab"); }
    void LaunchPartyMark(uint32_t accountId) override { Note("PartyMark " + std::to_string(accountId)); }
    void DropPartyMark(uint32_t accountId) override { Note("DropMark " + std::to_string(accountId)); }
    void RebuildMiniPartyWindows() override { Note("RebuildMiniParty"); }
    void RequestFriendDeletion(uint32_t accountId, uint32_t characterId) override {
        // Account comes first, then character: ids 5 and 9 give "DeleteFriend 5/9".
        Note("DeleteFriend " + std::to_string(accountId) + "/" + std::to_string(characterId));
    }
    std::string GetPlayerName(uint32_t characterId) override {
        Note("PlayerName " + std::to_string(characterId));
        // Indexing the map adds an empty entry for an unknown id, so the answer is an empty string
        // and playerNames grows by one.
        return playerNames[characterId];
    }
    void SetEmblemVersion(int32_t guildId, int32_t version) override {
        Note("EmblemVersion " + std::to_string(guildId) + "=" + std::to_string(version));
    }
    bool FindActorSecondId(uint32_t actorId, uint32_t& secondId) override {
        auto it = actors.find(actorId);
        // An unknown actor leaves secondId as the caller had it, so only a true result makes it
        // meaningful.
        if (it == actors.end()) return false;
        secondId = it->second.first;
        return true;
    }
    std::string GetActorName(uint32_t actorId) override {
        auto it = actors.find(actorId);
        return it == actors.end() ? std::string() : it->second.second;
    }
    void SendWindowMsg(int windowId, int message) override {
        Note("WindowMsg " + std::to_string(windowId) + ":" + std::to_string(message));
    }
    void InvalidateWindow(int windowId) override { Note("Invalidate " + std::to_string(windowId)); }

    // Actors in the world: id -> (second id, name on the name card).
    std::map<uint32_t, std::pair<uint32_t, std::string>> actors;
    std::map<uint32_t, std::string> playerNames;
    std::vector<std::string> calls;

private:
    void Note(const std::string& call) { calls.push_back(call); }
};

}  // namespace tal::test
