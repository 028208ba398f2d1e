#pragma once
// The message-text table. Least seam for the scripting layer: the built-in
// texts the foundation's timed jobs use; the table itself comes with it.
#include <string>

// The text of a message number in the service's code page. Never fails: a
// number without a text gives "[Msg N]".
std::string MsgStr(int number);
