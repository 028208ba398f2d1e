#pragma once

// The hot-key behaviour that opens and closes the posting window.
inline constexpr int kSocialPostingBehaviour = 153;

// Registers the window classes of this family with the window factory.
void RegisterSocialWindows();
// The posting window's hot key: closes it when open, else opens it in the game.
void ToggleSocialPostingWindow();
