#pragma once
// Seam: the name cards of the actors in sight by account id, as the card
// packets fill them; the game mode owns one. Least behaviour: the setters
// and the lookups the handlers and the name plates use.
#include "ui/controls/UINameBalloonText.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CActorNameCardHolder {
public:
    // Cards arrive for any account id the server names; past this many a
    // card for a new id is refused, so a flood cannot grow the holder.
    static constexpr size_t kMaxCards = 4096;

    // Text 1 of the card.
    void SetName(uint32_t accountId, const std::string& name);
    // The whole card: its six texts and its value (the second value stays).
    void SetCard(uint32_t accountId, const CActorNameCard& card);
    void SetText4(uint32_t accountId, const std::string& text);
    // Text 5, the title shown on the card.
    void SetTitleText(uint32_t accountId, const std::string& text);

    // Null when the id has no card.
    const CActorNameCard* Find(uint32_t accountId) const;
    // A copy; an empty card when there is none.
    CActorNameCard Get(uint32_t accountId) const;
    void Remove(uint32_t accountId) { cards_.erase(accountId); }
    void Clear() { cards_.clear(); }
    size_t Size() const { return cards_.size(); }

private:
    // The card of the id, made when absent; null when the holder is full.
    CActorNameCard* Slot(uint32_t accountId);

    std::map<uint32_t, CActorNameCard> cards_;
};
