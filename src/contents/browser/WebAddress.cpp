/*
 * Splits addresses into comparable parts, tests whether a page is at a given path of a site, and
 * percent-encodes bytes. ParseWebAddress fills fields as it goes and sets valid last, so a
 * rejected address may leave some of them filled; check valid before using the rest.
 */
#include "contents/browser/WebAddress.h"

#include <cctype>

namespace tal::browser {

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

WebAddress ParseWebAddress(const std::string& address) {
    WebAddress out;
    const size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos) return out;
    out.scheme = Lower(address.substr(0, schemeEnd));
    if (out.scheme != "http" && out.scheme != "https") return out;
    // Spaces, control characters and DEL reject the address wherever they stand; bytes from 0x80
    // up pass.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return out;
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = address.find_first_of("/?#", authorityStart);
    std::string authority = address.substr(authorityStart, authorityEnd == std::string::npos
                                                               ? std::string::npos
                                                               : authorityEnd - authorityStart);
    // "user@host:80" becomes "host:80", so the user part is never taken for the host.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    const size_t bracket = authority.find(']');
    const size_t colon = authority.rfind(':');
    // A colon inside brackets belongs to an IPv6 host: "[::1]" has no port, "[::1]:3000" has 3000.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string digits = authority.substr(colon + 1);
        // Five digits at most keep std::stoi from overflowing; 99999 gets through here and fails
        // the range check.
        if (digits.empty() || digits.size() > 5) return out;
        for (char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c))) return out;
        out.port = std::stoi(digits);
        if (out.port == 0 || out.port > 65535) return out;
        out.explicitPort = true;
        host = authority.substr(0, colon);
    } else {
        out.port = out.scheme == "https" ? 443 : 80;
    }
    if (host.empty()) return out;
    out.host = Lower(host);
    if (authorityEnd == std::string::npos || address[authorityEnd] != '/') {
        out.path = "/";
    } else {
        const size_t pathEnd = address.find_first_of("?#", authorityEnd);
        out.path = address.substr(authorityEnd, pathEnd == std::string::npos ? std::string::npos
                                                                              : pathEnd - authorityEnd);
    }
    out.valid = true;
    return out;
}

bool IsPageOf(const WebAddress& address, const WebAddress& site, const std::string& path) {
    return address.valid && site.valid && address.scheme == site.scheme && address.host == site.host &&
           address.port == site.port && address.path == path;
}

std::string PercentEncode(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first: byte 0x2F gives 2 and 15, written "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace tal::browser
