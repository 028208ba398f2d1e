#pragma once
// The practice stores that the store search finds: a few invented vendors
// selling the sample items, answered ten to a page. The "!storesearch" chat
// word opens the search window (0x083a).
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

struct PracticeStoreOffer {
    int32_t storeId = 0;
    int32_t vendorId = 0;
    std::string storeName;
    int32_t itemId = 0;
    int32_t price = 0;
    uint16_t quantity = 0;
    int16_t x = 0, y = 0;  // the vendor's cell on the practice map
    bool buying = false;   // a buying store, found by search kind 1
};

// Every practice store, in the order the search lists them.
const std::vector<PracticeStoreOffer>& PracticeStoreOffers();

inline constexpr uint16_t kStoreSearchRequestId = 0x0835;
inline constexpr uint16_t kStoreNextPageId = 0x0838;
inline constexpr uint16_t kStoreSearchClosedId = 0x083B;
inline constexpr uint16_t kStoreOpenRequestId = 0x083C;
inline constexpr int kPracticeStorePage = 10;
inline constexpr int kPracticeSearchesAtStart = 5;

// One player's search: the stores of the last answer and the next page to send.
struct StoreSearchSession {
    std::vector<PracticeStoreOffer> found;
    size_t sent = 0;
    int searchesLeft = kPracticeSearchesAtStart;
};

bool IsStoreSearchWord(const std::string& line);
// 0x083a: stores open without asking (confirmation value 0), the searches left.
std::vector<uint8_t> StoreSearchOpen(const StoreSearchSession& session);
// 0x0835 -> the first page (0x0836), or 0x0837 with code 0 (nothing found),
// 2 (no searches left) or, for a request that does not read, nothing.
std::vector<uint8_t> AnswerStoreSearch(StoreSearchSession& session, const uint8_t* packet, size_t length);
// 0x0838 -> the next page; nothing when every store was sent.
std::vector<uint8_t> NextStorePage(StoreSearchSession& session);
// 0x083c -> the vendor's cell (0x083d); nothing for a store the search did not find.
std::vector<uint8_t> OpenFoundStore(const StoreSearchSession& session, const uint8_t* packet, size_t length);

}  // namespace tal::practice
