#pragma once
// The chat window's display form of a text (its navigation link shown, then
// the item links of each history box as captions), which text viewers apply
// while the chat window exists. The chat window sits above the controls: it
// installs the conversion when it is made and removes it when it goes.
#include <functional>
#include <string>

namespace tal::ui {

using ChatTextConverter = std::function<std::string(const std::string&)>;

// owner: the window that installs it; only the same owner removes it.
void SetChatTextConverter(const void* owner, ChatTextConverter converter);
void ClearChatTextConverter(const void* owner);
bool HasChatTextConverter();

// The text in the chat window's display form; unchanged without a chat window.
std::string ConvertChatText(const std::string& text);

}  // namespace tal::ui
