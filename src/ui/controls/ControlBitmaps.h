#pragma once
// Bitmaps of the interface folder as the controls load them.
#include <string>

class CBitmapRes;

// Null for an empty name or a bitmap that does not load; resolve sends the
// name through the skin and service folders first.
CBitmapRes* LoadControlBitmap(const std::string& name, bool resolve);
// The home service (type 0) loads names as given, the others through the skin.
CBitmapRes* LoadServiceBitmap(const std::string& name);
// The current mode's cursor and balloon, when there is a mode.
void SetModeCursor(int type);
// The cursor type over a control that answers a click.
constexpr int kCursorActive = 2;
void ShowModeBalloon(const std::string& text, int screenX, int screenY);
