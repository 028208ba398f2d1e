#pragma once
// The chat log files under "Chat" in the start folder.
