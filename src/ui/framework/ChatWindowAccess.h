#pragma once
// What the window manager asks of the chat window (id 1), which lies above
// the framework: its input line and its list of whisper partners. The chat
// window implements it beside its frame window.
#include <string>

namespace tal::ui {

class ChatWindowAccess {
public:
    virtual ~ChatWindowAccess() = default;
    // Empties the input field when it has the focus.
    virtual void ClearInput() = 0;
    // Places the input line for the manager's chat-mode byte: in the window
    // while it is set, out of sight (-100, -100) while clear.
    virtual void LayoutInput() = 0;
    // Opens or closes the input line.
    virtual void ToggleInput() = 0;
    // Appends a whisper partner unless listed; a selection of the blank entry stays on it.
    virtual void AddWhisperName(const std::string& name) = 0;
    // Writes every tab's and sub-window's history to the chat log files.
    virtual void SaveChatLogs() {}
    // Adds the name unless listed and selects it as the whisper target.
    virtual void SetWhisperTarget(const std::string& name) { AddWhisperName(name); }
};

// What the manager asks of a chat sub-window: the number it shows, which
// follows its index in the sub-window list when the windows are renumbered.
class SubChatWindowAccess {
public:
    virtual ~SubChatWindowAccess() = default;
    virtual void SetSubChatNumber(int number) = 0;
};

}  // namespace tal::ui
