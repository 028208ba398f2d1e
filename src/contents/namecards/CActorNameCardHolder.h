#pragma once
// The name cards of the actors in the current map by actor id (a player
// character's is its account id). The first reader of a card that has not
// come queues its id, and at most one card is asked for per frame; a whole
// card is kept until its actor leaves or the map is set up again. The game
// mode owns one. Main thread only.
#include "contents/names/SentRequest.h"
#include "ui/controls/CActorNameCard.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class CConnection;

class CActorNameCardHolder {
public:
    static constexpr uint32_t kRequestTimeoutMs = 10000;
    static constexpr uint16_t kCardRequest = 0x0368;
    static constexpr int kCardRequestLength = 6;
    // Cards arrive for any id the server names; past this many a card for a
    // new id is refused, so a flood cannot grow the holder.
    static constexpr size_t kMaxCards = 4096;

    CActorNameCardHolder() = default;
    virtual ~CActorNameCardHolder() = default;

    // The whole card, or a shared empty one (queuing the id) until it comes.
    const CActorNameCard& GetCard(uint32_t actorId);
    // Makes an empty card for an id that has none; queues nothing.
    std::string GetName(uint32_t actorId);
    bool HasCard(uint32_t actorId) const { return cards.count(actorId) != 0; }
    // The smallest id whose name is exactly the text; 0 when none.
    uint32_t FindIdByName(const std::string& name) const;

    void SetName(uint32_t actorId, const std::string& name);
    void SetSecondLineTag(uint32_t actorId, const std::string& text);
    void SetTitle(uint32_t actorId, const std::string& text);
    void SetCard(uint32_t actorId, const std::string& name, const std::string& nameSuffix,
                 const std::string& secondLine, const std::string& secondLineTag, const std::string& title,
                 const std::string& topLine, int32_t groupIconId);
    void EraseCard(uint32_t actorId) { cards.erase(actorId); }
    void ClearAll();
    // Sends at most one 0x0368.
    void ProcessRequests();

    // The replay record: returns the number of cards; with none the output
    // stays as it was.
    int Save(std::vector<uint8_t>& out) const;
    // Replaces the cards by the block's, all incomplete. Replay files are
    // shared, so a block that is short, too long or counts more than it
    // holds loads nothing and leaves the cards as they were.
    int Load(std::span<const uint8_t> block);

    // Our own readers that must not queue a request: the card as it is.
    const CActorNameCard* Find(uint32_t actorId) const;
    size_t Size() const { return cards.size(); }
    size_t PendingCount() const { return pendingIds.Size(); }
    // Where requests go; null restores the program's connection.
    void SetConnection(CConnection* connection) { connection_ = connection; }

private:
    // The id's card, made when absent; null when the holder is full.
    CActorNameCard* Slot(uint32_t actorId);

    // Looked up by every name plate each frame: hashed; the two readers that
    // want ascending ids (Save, FindIdByName) order them themselves.
    std::unordered_map<uint32_t, CActorNameCard> cards;
    tal::PendingIdQueue pendingIds;
    tal::SentRequestQueue sentRequests;
    CConnection* connection_ = nullptr;
};
