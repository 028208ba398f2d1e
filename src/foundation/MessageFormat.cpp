/*
 * Expands a printf-like text without letting it reach printf: each conversion is parsed by hand,
 * and a new format is built from the checked parts and the type of the argument. FormatMessageText
 * walks the text once and takes arguments in order, Printf does the single conversions, and
 * CutText trims the finished result.
 */
#include "foundation/MessageFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace tal {
namespace {

// Widths and precisions from data are held to this, so a text cannot ask for
// gigabytes of padding.
constexpr int kMaxField = 1024;

// Returns 0 when no digit stands at pos. The cap is applied at each digit, so a long run cannot
// overflow the int: "99999" goes 9, 99, 999, 1024, 1024, and all five digits are consumed.
int ReadField(const std::string& format, size_t& pos) {
    int value = 0;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
        value = value * 10 + (format[pos] - '0');
        if (value > kMaxField) value = kMaxField;
        ++pos;
    }
    return value;
}

// The length letters in spec must match T, since snprintf cannot check them. Its return value is
// the full length even when `small` was too short, which gives the size for the second try.
template <typename T>
std::string Printf(const std::string& spec, T value) {
    char small[64];
    int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0) return {};
    if (size_t(n) < sizeof small) return std::string(small, size_t(n));
    std::vector<char> big(size_t(n) + 1);
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    return std::string(big.data(), size_t(n));
}

}  // namespace

// Walks from the front because a byte's role in a pair shows only from there. Bytes 41 B0 A1 cut
// to 2 leave just 41, as the pair would end at 3.
void CutText(std::string& text, size_t maxLength) {
    if (text.size() <= maxLength) return;
    size_t pos = 0;
    while (pos < maxLength) {
        size_t step = static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
        if (pos + step > maxLength) break;
        pos += step;
    }
    text.resize(pos);
}

std::string FormatMessageText(const std::string& format, std::initializer_list<MessageArg> args,
                              size_t maxLength) {
    std::string out;
    const MessageArg* next = args.begin();
    size_t pos = 0;
    while (pos < format.size()) {
        char c = format[pos];
        if (c != '%') {
            out += c;
            ++pos;
            continue;
        }
        size_t start = pos++;
        std::string flags;
        while (pos < format.size() && std::strchr("-+ #0", format[pos])) flags += format[pos++];
        bool hasWidth = pos < format.size() && format[pos] >= '0' && format[pos] <= '9';
        int width = ReadField(format, pos);
        bool hasPrecision = false;
        int precision = 0;
        if (pos < format.size() && format[pos] == '.') {
            ++pos;
            hasPrecision = true;
            precision = ReadField(format, pos);
        }
        while (pos < format.size() && std::strchr("hlLqjzt", format[pos])) ++pos;
        if (pos >= format.size()) {
            out.append(format, start, std::string::npos);
            break;
        }
        char conversion = format[pos++];
        if (conversion == '%') {
            out += '%';
            continue;
        }
        const bool wantsReal = std::strchr("fFeEgG", conversion) != nullptr;
        // A conversion copied here leaves the argument for the next one.
        if (wantsReal ? next == args.end() || !next->IsReal() : !std::strchr("diuxXocs", conversion)) {
            out.append(format, start, pos - start);
            continue;
        }
        if (next == args.end()) continue;
        const MessageArg& arg = *next++;
        // The text's own length letters were skipped and are not put back; those that fit the C++
        // type passed are added below.
        std::string spec = "%" + flags;
        if (hasWidth) spec += std::to_string(width);
        if (hasPrecision) spec += "." + std::to_string(precision);
        bool wantsText = conversion == 's';
        if (wantsReal) {
            out += Printf(spec + conversion, arg.Real());
        } else if (wantsText && arg.IsReal()) {
            out += Printf("%g", arg.Real());
        } else if (wantsText && arg.IsText()) {
            out += Printf(spec + "s", arg.Text().c_str());
        } else if (wantsText) {
            out += std::to_string(arg.Number());
        } else if (arg.IsText()) {
            out += arg.Text();
        } else if (conversion == 'c') {
            out += static_cast<char>(arg.Number());
        } else if (conversion == 'd' || conversion == 'i') {
            out += Printf(spec + "lld", static_cast<long long>(arg.Number()));
        } else {
            // Unsigned conversions see the 32-bit value, as the game's texts expect.
            spec += "ll";
            spec += conversion;
            // -1 therefore prints as 4294967295 with %u and as ffffffff with %x.
            out += Printf(spec, static_cast<unsigned long long>(static_cast<uint32_t>(arg.Number())));
        }
    }
    CutText(out, maxLength);
    return out;
}

}  // namespace tal
