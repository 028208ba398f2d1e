#pragma once
// The chat log files under "Chat" in the start folder: one file per tab and
// per chat sub-window, named after its caption, never overwriting another.
// Captions are typed by the player, so the name made of one is cleaned and
// bounded before it reaches the disk.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tal::chat {

// A whole log path (start folder, "\Chat\", the name) stays within the
// 256-byte buffer it was built in.
inline constexpr size_t kMaxChatLogPath = 255;
inline constexpr uint32_t kChatLogSavedColour = 0x00FF00;

// The caption as part of a file name: bounded like every caption, each of
// \ / : * ? " < > | and control bytes replaced by '_', no ".." left, and a
// device name ("CON", "LPT1", ...) turned into an ordinary one.
std::string ChatLogCaption(std::string_view caption);

// Writes the lines (each ended by CR LF) to the first free name of
// folder\Chat_<caption>.txt, folder\Chat_<caption>_001.txt, ... The file is
// created exclusively, so an existing one, or one made meanwhile, is never
// replaced. The path written, or "" when none could be made.
std::string WriteChatLog(const std::string& folder, std::string_view caption, const std::vector<std::string>& lines);

// One history to save: a tab's or a sub-window's caption and its box's
// display lines (read when its turn comes, so the notice of an earlier file
// can be among them). Tabs without a caption are skipped; sub-windows not.
struct ChatLogSource {
    std::string caption;
    const std::vector<std::string>* lines = nullptr;
    bool isTab = true;
};

// The chat-save command's work: the folder "<startFolder>\Chat" (made when
// missing; nothing happens when it can be neither found nor made), then
// every source in order; each file written is announced in the chat window
// as "<path> is Saved." in green, kind 0. The number of files written.
int SaveChatLogFiles(const std::string& startFolder, const std::vector<ChatLogSource>& sources);

}  // namespace tal::chat
