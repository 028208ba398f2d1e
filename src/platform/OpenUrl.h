#pragma once
// Opens a web page in the desktop's browser. Only http and https addresses
// are opened, and never as a program: the address comes from configuration
// files that anyone could edit.
#include <functional>
#include <string>

namespace tal::platform {

// True for "http://" or "https://" (any letter case) followed by a host, with
// no blank or control byte anywhere.
bool IsWebAddress(const std::string& address);
// Starts xdg-open with the address as its one argument, without a shell and
// without waiting; false when the address is refused or nothing started.
bool OpenWebPage(const std::string& address);
// Replaces the starting of xdg-open for addresses that passed the check
// (null: xdg-open again); tests see what would have been opened.
void SetWebPageStarter(std::function<bool(const std::string&)> starter);

}  // namespace tal::platform
