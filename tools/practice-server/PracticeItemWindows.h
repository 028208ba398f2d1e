#pragma once
// The practice server's item windows: chat words that hand the player an
// unidentified blade with the list of what can be appraised ("!appraise"), a
// tonic ("!gift"), and a line with a link to a blade ("!link"); the
// appraisal request is answered.
#include "PracticeItems.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kAppraiseList = 0x0177;
inline constexpr uint16_t kAppraiseRequest = 0x0178;
inline constexpr uint16_t kAppraised = 0x0179;
inline constexpr uint16_t kItemObtained = 0x00A0;

// What one connection was offered to appraise.
struct ItemWindowSession {
    std::set<uint16_t> appraisable;
};

bool IsAppraiseWord(const std::string& line);
bool IsGiftWord(const std::string& line);
bool IsItemLinkWord(const std::string& line);
// The obtained-item packet of an item the player now holds.
std::vector<uint8_t> BuildItemObtained(const tal::net::ListItem& item);
// An unidentified blade into the items, its obtained packet and the list of
// appraisable indexes.
std::vector<std::vector<uint8_t>> AppraiseOffer(PracticeItems& items, ItemWindowSession& session);
// A tonic into the items and its obtained packet.
std::vector<uint8_t> Gift(PracticeItems& items);
// The player's line with a link to a blade appended.
std::string WithItemLink(const std::string& line);
// The answer to an appraisal request; empty for an index not offered (and
// for the list closed without a choice).
std::vector<uint8_t> AnswerAppraisal(const uint8_t* packet, int length, ItemWindowSession& session);

}  // namespace tal::practice
