/*
 * Adds the wider set of game-state calls to the base host, whose constructor does the installing.
 * Most requests become a line of text with their arguments separated by spaces, while many plain
 * questions are answered from fields and leave no line. Quest and entry-queue setters also update
 * the stored state, so a later save or read sees what a restore put there. Actors and effects are
 * only addresses used as identities, which is enough to name them in the text.
 */
#pragma once
// The game-state host of the topic tests: the windows, sounds, shortcut
// sends and skill effects that the game state asks for, recorded as text in
// the same event list, with the answers set by the test.
#include "support/FakeGameStateHost.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tal::test {

class FakeGameTopicHost : public FakeGameStateHost {
public:
    // Both classes refer to the same list, so their events interleave in true call order. The
    // second reference is needed because the base keeps its own one private.
    explicit FakeGameTopicHost(std::vector<std::string>& events) : FakeGameStateHost(events), events_(events) {}

    bool IsWindowOpen(int windowId) override { return openWindows.count(windowId) != 0; }
    void SendWindowMsg(int windowId, int message) override {
        Note("SendWindowMsg " + std::to_string(windowId) + " " + std::to_string(message));
    }
    void InvalidateWindow(int windowId) override { Note("InvalidateWindow " + std::to_string(windowId)); }
    void DeleteWindow(int windowId) override { Note("DeleteWindow " + std::to_string(windowId)); }
    void RefreshStatusDisplay() override { Note("RefreshStatusDisplay"); }
    void RedrawSkillWindows() override { Note("RedrawSkillWindows"); }
    void RedrawHomunSkillWindows() override { Note("RedrawHomunSkillWindows"); }
    void RedrawMercSkillWindows() override { Note("RedrawMercSkillWindows"); }
    void PlayWave(const std::string& name) override { Note("PlayWave " + name); }
    bool IsMinEffectOn() override { return minEffect; }
    // The slot is noted and the answer is a fixed 1.
    int AnnounceShortcutSlot(int slot, int bank) override {
        Note("Announce " + std::to_string(slot) + " " + std::to_string(bank));
        return 1;
    }
    // For skill 5 in slot 2 the text is "RemoveCooldown 5 2", with " running" added when only
    // running ones are meant.
    void RemoveCooldownSlot(uint32_t skillId, int slotNumber, bool onlyRunning) override {
        Note("RemoveCooldown " + std::to_string(skillId) + " " + std::to_string(slotNumber) +
             (onlyRunning ? " running" : ""));
    }
    uint32_t GetPlayerActorId() override { return playerId; }
    bool IsAdminAccount(uint32_t accountId) override { return admins.count(accountId) != 0; }
    // The lookup is noted even when it finds nothing. Until the test sets targetId, account id 0
    // is the one that finds `target`.
    CGameActor* GetActorByAID(uint32_t accountId) override {
        Note("GetActorByAID " + std::to_string(accountId));
        return accountId == targetId ? target : nullptr;
    }
    // Counts from 0 here; an index outside 0 to 3 gives -1 instead of reading past the array.
    int32_t GetMapKindFlag(int which) override { return which >= 0 && which < 4 ? mapKindFlags[size_t(which)] : -1; }
    // Null means the pair has no property. A found pointer leads into the map itself, so it sees
    // later changes to that value and lasts until the entry is removed.
    const int32_t* GetMapProperty(int mapKey, int propertyKey) override {
        auto it = mapProperties.find({mapKey, propertyKey});
        return it == mapProperties.end() ? nullptr : &it->second;
    }
    void ReapplyBasicInfoLayout() override { Note("ReapplyBasicInfoLayout"); }
    bool IsEffectObjectId(int effectId) override { return effectObjects.count(effectId) != 0; }
    // The parameters hide the members of the same names, but Who compares against the members.
    // Effect 7 from the source actor to nobody reads "LaunchEffectObject 7 source none".
    void LaunchEffectObject(int effectId, CGameActor* source, CGameActor* target) override {
        Note("LaunchEffectObject " + std::to_string(effectId) + Who(source) + Who(target));
    }
    // The attempt is noted first, so clearing actorEffectMade plays an effect that was asked for
    // but not made.
    CGameObject* LaunchActorEffect(CGameActor* actor, int effectId) override {
        Note("LaunchActorEffect " + std::to_string(effectId) + Who(actor));
        return actorEffectMade ? madeEffect : nullptr;
    }
    void MoveEffectToActor(CGameObject*, CGameActor* target) override { Note("MoveEffectToActor" + Who(target)); }
    void SendWindowMsgWithArg(int windowId, int message, int arg) override {
        Note("SendWindowMsgWithArg " + std::to_string(windowId) + " " + std::to_string(message) + " " +
             std::to_string(arg));
    }
    void RefreshStateWindows() override { Note("RefreshStateWindows"); }

    // The replay chunks' managers: the quest state and the entry queue are
    // kept here, every change noted.
    std::vector<uint8_t> SaveQuestState() override { return questState; }
    void ClearQuestList() override { Note("ClearQuestList"); }
    // Only the byte count goes into the event; a test that cares about the content compares
    // questState.
    void RestoreQuestState(const std::vector<uint8_t>& bytes) override {
        questState = bytes;
        Note("RestoreQuestState " + std::to_string(bytes.size()));
    }
    EntryQueueReplayState GetEntryQueueState() override { return queue; }
    // Sets the flag together with the id, so even a selected id of 0 can be told from no
    // selection.
    void SelectEntryQueue(int32_t entryId) override {
        queue.hasSelection = true;
        queue.selectedId = entryId;
        Note("SelectEntryQueue " + std::to_string(entryId));
    }
    void SetEntryQueueWaiting(uint8_t waiting) override {
        queue.waiting = waiting;
        Note("SetEntryQueueWaiting " + std::to_string(waiting));
    }
    void SetEntryQueueName(const std::string& name) override {
        queue.queueName = name;
        Note("SetEntryQueueName " + name);
    }
    void SetEntryQueueSecondText(const std::string& text) override {
        queue.secondText = text;
        Note("SetEntryQueueSecondText " + text);
    }
    // Only noted: unlike the entry-queue setters above, it leaves `queue` unchanged.
    void SetStandByInfo(const std::string& name, int32_t first, int32_t second) override {
        Note("SetStandByInfo " + name + " " + std::to_string(first) + " " + std::to_string(second));
    }
    void MakeWindow(int windowId) override { Note("MakeWindow " + std::to_string(windowId)); }
    void ApplyPlayerMount(int32_t value) override { Note("ApplyPlayerMount " + std::to_string(value)); }

    // Requests as hex bytes, chat lines and text messages as text.
    void SendPacket(const std::vector<uint8_t>& packet) override {
        std::string hex = "SendPacket";
        for (uint8_t b : packet) {
            static const char digits[] = "0123456789ABCDEF";
            hex += ' ';
            // The high four bits come first, so the bytes 0x4F and 0x01 give "SendPacket 4F 01".
            // An empty packet gives the bare word.
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        Note(hex);
    }
    void PrintChatLine(const std::string& text, uint32_t colour, int kind) override {
        Note("PrintChatLine " + text + " " + std::to_string(colour) + " " + std::to_string(kind));
    }
    void SendWindowText(int windowId, int message, const std::string& text) override {
        Note("SendWindowText " + std::to_string(windowId) + " " + std::to_string(message) + " " + text);
    }
    void SendManagerText(int message, const std::string& text) override {
        Note("SendManagerText " + std::to_string(message) + " " + text);
    }
    // The test actors' kind, base level, name and class.
    int GetActorKind(const CGameActor*) override { return actorKind; }
    // The argument is ignored here and in the neighbouring getters, so source and target share one
    // level, name and job.
    int GetActorBaseLevel(const CGameActor*) override { return actorBaseLevel; }
    std::string GetActorName(uint32_t) override { return actorName; }
    int32_t GetActorJob(const CGameActor*) override { return actorJob; }

    std::set<int> openWindows;
    int actorKind = 0;
    int actorBaseLevel = 1;
    std::string actorName;
    int32_t actorJob = 0;
    std::vector<uint8_t> questState;
    EntryQueueReplayState queue;
    bool minEffect = false;
    uint32_t playerId = 0;
    std::set<uint32_t> admins;
    uint32_t targetId = 0;  // the account id under which the world keeps `target`
    std::array<int32_t, 4> mapKindFlags{};
    std::map<std::pair<int, int>, int32_t> mapProperties;  // (map key, property key)
    std::set<int> effectObjects;
    bool actorEffectMade = true;
    // Stands for an effect; never dereferenced by the game state.
    CGameObject* madeEffect = reinterpret_cast<CGameObject*>(&effectToken_);
    // Names the test actors: null, "source" and "target".
    CGameActor* source = reinterpret_cast<CGameActor*>(&sourceToken_);
    CGameActor* target = reinterpret_cast<CGameActor*>(&targetToken_);

private:
    void Note(const std::string& event) { events_.push_back(event); }
    std::string Who(CGameActor* actor) const {
        // Each name starts with a space so it can be appended directly. Null is only told apart
        // after the two known actors fail to match, so a null argument reads " none" as long as
        // both members are set.
        return actor == source ? " source" : actor == target ? " target" : actor ? " other" : " none";
    }

    std::vector<std::string>& events_;
    // Three separate objects, because their distinct addresses are what tells the effect and the
    // two actors apart. Their values are not used.
    int effectToken_ = 0;
    int sourceToken_ = 0;
    int targetToken_ = 0;
};

}  // namespace tal::test
