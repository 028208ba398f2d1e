/*
 * Keeps name cards in a map by account id; the setters go through Slot, which finds or makes the
 * card.
 */
#include "contents/CActorNameCardHolder.h"

CActorNameCard* CActorNameCardHolder::Slot(uint32_t accountId) {
    auto it = cards_.find(accountId);
    if (it != cards_.end()) return &it->second;
    // Checked only for new ids, so existing cards can still be updated when the holder is full,
    // while setters for a new id do nothing.
    if (cards_.size() >= kMaxCards) return nullptr;
    return &cards_[accountId];
}

void CActorNameCardHolder::SetName(uint32_t accountId, const std::string& name) {
    if (CActorNameCard* card = Slot(accountId)) card->name = name;
}

void CActorNameCardHolder::SetCard(uint32_t accountId, const CActorNameCard& card) {
    CActorNameCard* slot = Slot(accountId);
    if (!slot) return;
    // Saved across the assignment, which would otherwise overwrite it with the incoming card's; a
    // newly made card keeps its initial one.
    const int32_t secondValue = slot->secondValue;
    *slot = card;
    slot->secondValue = secondValue;
}

void CActorNameCardHolder::SetText4(uint32_t accountId, const std::string& text) {
    if (CActorNameCard* card = Slot(accountId)) card->fourth = text;
}

void CActorNameCardHolder::SetTitleText(uint32_t accountId, const std::string& text) {
    if (CActorNameCard* card = Slot(accountId)) card->fifth = text;
}

const CActorNameCard* CActorNameCardHolder::Find(uint32_t accountId) const {
    auto it = cards_.find(accountId);
    return it == cards_.end() ? nullptr : &it->second;
}

CActorNameCard CActorNameCardHolder::Get(uint32_t accountId) const {
    const CActorNameCard* card = Find(accountId);
    return card ? *card : CActorNameCard{};
}
