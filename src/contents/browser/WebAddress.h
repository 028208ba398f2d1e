#pragma once
// Web addresses as the browsers compare them: by scheme, host, port and
// path, never as substrings, so that a page whose query or fragment carries
// another page's address is not taken for it.
#include <string>

namespace tal::browser {

struct WebAddress {
    bool valid = false;
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case, without user information
    int port = 0;        // the explicit port, else the scheme's
    bool explicitPort = false;
    std::string path;    // "/" when none; query and fragment dropped
};

// Only http and https addresses with a host are valid.
WebAddress ParseWebAddress(const std::string& address);

// Same scheme, host and port; and the path equal to the given one.
bool IsPageOf(const WebAddress& address, const WebAddress& site, const std::string& path);

// Every byte outside the unreserved set as %XX (zero bytes included).
std::string PercentEncode(const std::string& bytes);

}  // namespace tal::browser
