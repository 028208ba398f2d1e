#pragma once
// The OK and Cancel buttons of the small guild dialogs (reasons, creation):
// OK confirms what was typed, Cancel closes the dialog.
#include <cstdint>
#include <functional>
#include <optional>

namespace tal::ui {

inline constexpr int kGuildDialogOk = 169;
inline constexpr int kGuildDialogCancel = 170;

// The dialog's answer to a button message; nothing for every other message.
std::optional<int> GuildDialogButton(int msg, intptr_t a, int windowId, const std::function<void()>& confirm);

}  // namespace tal::ui
