/*
 * Converts between typed shop numbers and integers, and totals what a buying store may spend.
 * ReadDigits rejects text with a stray character, while ReadLeadingNumber keeps the digits before
 * it. BuyingFlorinLimit uses the first for prices and the second for counts.
 */
#include "ui/windows/items/vending/VendingPrices.h"

#include <algorithm>

namespace tal::vending {

// Empty text yields 0, not nullopt.
std::optional<int64_t> ReadDigits(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Beyond every cap: the callers refuse it either way.
        if (value < INT64_MAX / 100) value = value * 10 + (c - '0');
    }
    return value;
}

int64_t ReadLeadingNumber(const std::string& text) {
    int64_t value = 0;
    for (char c : text) {
        if (c == ',') continue;
        if (c < '0' || c > '9') break;
        if (value < INT64_MAX / 100) value = value * 10 + (c - '0');
    }
    return value;
}

std::string WithSeparators(int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Works from the right so earlier positions stay valid: 1234567 becomes 1234,567, then
    // 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return negative ? "-" + digits : digits;
}

std::optional<int64_t> BuyingFlorinLimit(const BuyingRow* rows, int count) {
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        const std::optional<int64_t> price = ReadDigits(rows[i].priceText);
        if (!price) continue;
        const int64_t units = ReadLeadingNumber(rows[i].countText);
        const int64_t each = std::min(*price, kFlorinLimitCap) + VendingTax(std::min(*price, kFlorinLimitCap));
        // Dividing the remaining room avoids overflowing each * units. With 1000 left and 3 units,
        // 333 passes and 334 returns nullopt.
        if (units > 0 && each > (kFlorinLimitCap - total) / units) return std::nullopt;
        total += each * units;
    }
    return total;
}

}  // namespace tal::vending
