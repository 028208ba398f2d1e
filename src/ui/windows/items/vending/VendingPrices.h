#pragma once
// The money rules of a player shop's set-up: the sale tax, the typed price
// and count texts and the buying store's florin limit. Texts are read the way
// the set-up edits hold them: thousands separators allowed, digits only.
#include <cstdint>
#include <optional>
#include <string>

namespace tal::vending {

inline constexpr int64_t kTaxThreshold = 10'000'000;
inline constexpr int64_t kPriceCap = 1'000'000'000;
inline constexpr int64_t kBuyingPriceCap = 99'990'000;
inline constexpr int64_t kBuyingCountCap = 9'999;
inline constexpr int64_t kStackCap = 30'000;
// The florin-limit edit holds 11 characters and the requests carry it in 32 bits.
inline constexpr int64_t kFlorinLimitCap = INT32_MAX;

// 5 for a unit price above 10,000,000, else 0.
inline int VendingTaxPercent(int64_t price) { return price > kTaxThreshold ? 5 : 0; }

// The tax on one unit: trunc(price x percent / 100).
inline int64_t VendingTax(int64_t price) {
    return static_cast<int64_t>(static_cast<double>(price) * VendingTaxPercent(price) / 100.0);
}

// The value of a price or count text: commas removed, then digits only (a
// trailing run of spaces allowed); nothing for other text. Empty text is 0.
std::optional<int64_t> ReadDigits(std::string text);
// The decimal value as far as the text goes after the commas are dropped (0 for none).
int64_t ReadLeadingNumber(const std::string& text);

// "1,234,567" for 1234567.
std::string WithSeparators(int64_t value);

// One buying-store row as the florin limit sums it.
struct BuyingRow {
    std::string priceText;
    std::string countText;
};
// Sum over the rows whose price text is digits of (price + tax) x count,
// in 64 bits; nothing when the sum exceeds what the limit field carries.
std::optional<int64_t> BuyingFlorinLimit(const BuyingRow* rows, int count);

}  // namespace tal::vending
