/*
 * Formats one piece of a message by putting a single argument into the directive that ends it. The
 * piece is walked from the left, copying literal text and turning "%%" into "%", until a lone "%"
 * starts the directive. Its flags, width and precision are parsed, the argument is converted
 * according to the last letter, and padding is added. Width and precision are held to the byte
 * limit while they are read, so a huge number in the text cannot ask for a huge string.
 */
#include "ui/controls/text/MessageFormat.h"

#include "ui/framework/TextStep.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <climits>

namespace {

struct Directive {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%.f" has a point with no digits and
    // gives 0.
    int precision = -1;
};

// Parses flags, width and precision at p; false when the text does not end
// exactly at end (the conversion letter's place).
bool ParseDirective(std::string_view spec, Directive& d, size_t limit) {
    size_t i = 0;
    for (; i < spec.size(); ++i) {
        const char c = spec[i];
        if (c == '-') d.left = true;
        else if (c == '+') d.plus = true;
        else if (c == ' ') d.space = true;
        else if (c == '#') d.alt = true;
        else if (c == '0') d.zero = true;
        else break;
    }
    auto number = [&](int& out) {
        long long v = 0;
        while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9') {
            // Capping after each digit keeps the sum from overflowing however long the run of
            // digits is.
            v = std::min<long long>(v * 10 + (spec[i] - '0'), static_cast<long long>(limit));
            ++i;
        }
        out = static_cast<int>(v);
    };
    number(d.width);
    if (i < spec.size() && spec[i] == '.') {
        ++i;
        number(d.precision);
    }
    return i == spec.size();
}

std::string Pad(std::string body, const Directive& d, bool numeric) {
    const size_t width = static_cast<size_t>(d.width);
    if (body.size() >= width) return body;
    const size_t fill = width - body.size();
    // Tested before the zero flag, so '-' wins when both are given.
    if (d.left) return body + std::string(fill, ' ');
    if (d.zero && numeric) {
        // Zeros go between the sign and the digits: "%+05d" with 42 has the body "+42" and becomes
        // "+0042".
        const size_t signAt = !body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
        return body.insert(signAt, fill, '0');
    }
    return std::string(fill, ' ') + body;
}

std::string FormatInt(const std::string& argument, const Directive& d) {
    long long v = std::strtoll(argument.c_str(), nullptr, 10);
    // The int range makes the negation below possible for every value. An argument that does not
    // start with a number gives 0.
    v = std::clamp<long long>(v, INT_MIN, INT_MAX);
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (d.precision >= 0 && digits.size() < static_cast<size_t>(d.precision))
        digits.insert(0, static_cast<size_t>(d.precision) - digits.size(), '0');
    // As in printf, a zero with precision 0 shows no digits, and a given precision turns off zero
    // padding.
    if (d.precision == 0 && v == 0) digits.clear();
    std::string sign = v < 0 ? "-" : d.plus ? "+" : d.space ? " " : "";
    Directive padding = d;
    if (d.precision >= 0) padding.zero = false;
    return Pad(sign + digits, padding, true);
}

std::string FormatDouble(const std::string& argument, const Directive& d, size_t limit) {
    double v = std::strtod(argument.c_str(), nullptr);
    // Finite values only, and no more digits than the piece can show.
    if (!(v == v) || v > 1e300 || v < -1e300) v = 0.0;
    const int precision = std::min(d.precision < 0 ? 6 : d.precision, 60);
    // The longest case is a sign, 301 digits, a point, 60 decimals and the terminator, 364 bytes
    // in all.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, v);
    std::string body = buffer;
    if (body.size() > limit) body.resize(limit);
    if (v >= 0 && d.plus) body.insert(0, 1, '+');
    else if (v >= 0 && d.space) body.insert(0, 1, ' ');
    return Pad(body, d, true);
}

std::string FormatText(const std::string& argument, const Directive& d) {
    std::string body = argument;
    if (d.precision >= 0) body = tal::CutToBytes(body, static_cast<size_t>(d.precision));
    Directive padding = d;
    padding.zero = false;
    return Pad(body, padding, false);
}

}  // namespace

std::string FormatMessagePiece(std::string_view head, const std::string& argument, size_t limit) {
    if (head.empty()) return {};
    const char letter = head.back();
    if (letter != 'd' && letter != 'f' && letter != 's') return {};
    std::string out;
    size_t i = 0;
    const size_t last = head.size() - 1;
    while (i < last) {
        const char c = head[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < last && head[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // The directive that takes the argument runs to the letter.
        Directive d;
        // Anything but flags, width and precision before the last letter gives an empty text: in
        // "%s and %d" the first directive would have to contain "s and %", which does not parse.
        if (!ParseDirective(head.substr(i + 1, last - i - 1), d, limit)) return {};
        if (letter == 'd') out += FormatInt(argument, d);
        else if (letter == 'f') out += FormatDouble(argument, d, limit);
        else out += FormatText(argument, d);
        return tal::CutToBytes(out, limit);
    }
    // No directive before the letter: the "%" was escaped away.
    out += letter;
    return tal::CutToBytes(out, limit);
}
