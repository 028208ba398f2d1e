/*
 * Saves the arrangement of the chat tabs and separate chat windows as a text of Lua-style tables.
 * SaveChatLayout takes both lists from the game state, ChatLayoutBlocksOf turns them into plain
 * blocks, and SaveChatWndInfo formats and writes them. Captions are first cut to their limit and
 * then quoted, so that what is written stays a valid string. The saving flag near the end is
 * separate: it is only stored here for callers to set and read.
 */
#include "ui/windows/chat/ChatLayoutFile.h"

#include "gamestate/CGameState.h"

#include "app/CMode.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "platform/CodePage.h"
#include "platform/Fs.h"

#include <algorithm>
#include <cstdio>

namespace tal::chat {
namespace {

constexpr const char* kLayoutFolder = "SaveData";

// A tab has no place of its own, so its position and size are written as zeros whatever the block
// holds, and TabState tells the two sorts apart. Options are numbered from 1 in the text, so
// options[0] becomes option1.
void AppendLayoutBlock(std::string& out, size_t number, const ChatLayoutBlock& block, bool tab) {
    // Large enough for each line formatted into it, even with two numbers of eleven characters.
    // The caption is appended directly instead, as quoting can make it much longer.
    char line[64];
    std::snprintf(line, sizeof line, "ChatSubWnd_%zu = {\r\n", number);
    out += line;
    std::snprintf(line, sizeof line, "\tXPos = %d,\r\n\tYPos = %d,\r\n", tab ? 0 : block.x, tab ? 0 : block.y);
    out += line;
    std::snprintf(line, sizeof line, "\tWidth = %d,\r\n\tHeight = %d,\r\n", tab ? 0 : block.width,
                  tab ? 0 : block.height);
    out += line;
    out += tab ? "\tTabState = \"On\",\r\n" : "\tTabState = \"Off\",\r\n";
    // The cut comes before the quoting, because cutting quoted text could split an escape or lose
    // the closing quote.
    out += "\tTabName = " + QuoteLuaString(BoundChatCaption(block.name)) + ",\r\n";
    for (size_t i = 0; i < kChatKindOptions; ++i) {
        std::snprintf(line, sizeof line, "\toption%zu = %d,\r\n", i + 1, block.options[i] ? 1 : 0);
        out += line;
    }
    out += "}\r\n\r\n";
}

}  // namespace

// Shortens a caption to at most kMaxChatCaption bytes without splitting a character. Under a limit
// of 5, three two-byte characters would keep two of them, 4 bytes.
std::string BoundChatCaption(std::string_view caption) {
    // A caption ends at its first zero byte, as it did in its fixed field.
    caption = caption.substr(0, std::min(caption.find('\0'), caption.size()));
    const int codePage = ServiceCodePage();
    size_t end = 0;
    while (end < caption.size()) {
        // The character's length depends on the service code page, so counting single bytes could
        // leave half a character at the end.
        const int step = platform::CharBytes(codePage, caption.data() + end, static_cast<int>(caption.size() - end));
        if (end + static_cast<size_t>(step) > kMaxChatCaption) break;
        end += static_cast<size_t>(step);
    }
    return std::string(caption.substr(0, end));
}

std::string QuoteLuaString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below. The cast keeps them as text.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            // Three digits always, so a digit after it is never taken in.
            char escape[8];
            // A tab followed by the digit 5 becomes \0095, which reads back as byte 9 and then 5.
            std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(byte));
            out += escape;
        } else {
            out += c;  // code-page bytes stay as they are
        }
    }
    return out + "\"";
}

// Tabs and separate windows share one run of numbers: two tabs and one window become ChatSubWnd_1,
// 2 and 3. Tabs go first, so when the block limit is reached it is the windows at the end that are
// left out.
std::string FormatChatWndInfo(bool canDragWnd, const std::vector<ChatLayoutBlock>& tabs,
                              const std::vector<ChatLayoutBlock>& subWindows) {
    std::string out = canDragWnd ? "CanDragWnd = 1\r\n\r\n" : "CanDragWnd = 0\r\n\r\n";
    size_t number = 0;
    for (const ChatLayoutBlock& tab : tabs) {
        if (number == kMaxChatLayoutBlocks) break;
        AppendLayoutBlock(out, ++number, tab, true);
    }
    for (const ChatLayoutBlock& sub : subWindows) {
        if (number == kMaxChatLayoutBlocks) break;
        AppendLayoutBlock(out, ++number, sub, false);
    }
    return out;
}

bool SaveChatWndInfo(bool canDragWnd, const std::vector<ChatLayoutBlock>& tabs,
                     const std::vector<ChatLayoutBlock>& subWindows) {
    if (!platform::IsDirectory(kLayoutFolder)) platform::MakeDirectory(kLayoutFolder);
    const std::string text = FormatChatWndInfo(canDragWnd, tabs, subWindows);
    // The text is built in full before the file is touched. A failed write is logged, shown to the
    // player and returned as false.
    if (platform::WriteFileAtomically(platform::ResolveGamePath(kChatLayoutFile), text)) return true;
    LogLine(std::string(kChatLayoutFile) + " cannot be written");
    ErrorMsg(kChatLayoutFile, 0);
    return false;
}

std::vector<ChatLayoutBlock> ChatLayoutBlocksOf(const std::vector<ChatWndInfo>& list) {
    std::vector<ChatLayoutBlock> blocks;
    blocks.reserve(list.size());
    for (const ChatWndInfo& def : list) {
        ChatLayoutBlock block;
        block.name = def.TabName;
        // Copies as many options as both sides have; any left over in the block keep their
        // defaults.
        for (size_t k = 0; k < def.options.size() && k < block.options.size(); ++k)
            block.options[k] = def.options[k] ? 1 : 0;
        block.x = def.XPos;
        block.y = def.YPos;
        block.width = def.Width;
        block.height = def.Height;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

namespace {
bool g_chatLayoutSaving = false;
}  // namespace

void SetChatLayoutSaving(bool on) { g_chatLayoutSaving = on; }
bool ChatLayoutSaving() { return g_chatLayoutSaving; }

// Writes the layout as it stands now and does not look at the saving flag, so a caller that
// depends on the flag must test it first.
bool SaveChatLayout() {
    const CGameState& state = GetGameState();
    return SaveChatWndInfo(state.m_clientTables.canDragWnd != 0, ChatLayoutBlocksOf(state.m_chatTabs.ChatTabList),
                           ChatLayoutBlocksOf(state.m_chatTabs.SubChatWndList));
}

}  // namespace tal::chat
