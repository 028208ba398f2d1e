#pragma once
// Pixel-width text fitting the controls share: a text cut to a width with
// "..." and a text broken into lines of a width. The window framework's own
// colour-code wrapping and ellipsizing replace these once the controls can
// reach them; callers go through here only.
#include <cstdint>
#include <string>
#include <vector>

class UIWindow;

// The text when it fits maxWidth (face, size, bold), else whole characters
// followed by "..." that fit; the first character and "..." when not even
// that fits.
std::string EllipsizeToWidth(UIWindow& window, const std::string& text, int maxWidth, int face, int size,
                             bool bold);
// Lines of at most wrapWidth pixels at size 12: colour codes take no width,
// a "[" ... "]" group stays together when it fits a line, CR or LF end a
// line. Every line holds at least one character, so a character wider than
// the width still moves the text on.
void WrapToWidth(UIWindow& window, const std::string& text, std::vector<std::string>& lines, int wrapWidth);
// Draws text from (tx, ty), face 0 at size 12: each "^RRGGBB" code switches
// colour for what follows and is left in colour for the caller's next line;
// with shadow, every run also gets a black copy one pixel right and down.
void DrawColourCodedText(UIWindow& window, int tx, int ty, const std::string& text, uint32_t& colour,
                         bool shadow = false);
