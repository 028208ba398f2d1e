#pragma once
// What the SNS window's controls do: the connect check box opens the
// service's link page in a browser, the post button sends the screenshot.
// Main thread only.
#include <string>

namespace tal::twitter {

// The box was clicked and is now checked (or not).
void OnConnectCheckClicked(bool nowChecked);
// True when the post went out (the window then closes).
bool OnPostClicked(const std::string& text, const std::string& screenshotPath);

}  // namespace tal::twitter
