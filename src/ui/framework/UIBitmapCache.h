#pragma once
// Interface pictures by their resource name: resolved through the skin and
// language folders and fetched from the resource manager once, then answered
// from a hash map. Chrome and chip colours ask for the same few pictures
// many times per repaint. The cache forgets everything when the skin changes
// and when the resource manager deletes any cached resource. Main thread only.
#include <string>

class CBitmapRes;

// The interface pictures' folder "유저인터페이스\" in the game's code page,
// for names put together as literals.
#define TAL_UI_FOLDER "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\"


namespace tal::ui {

// The picture of an interface resource name ("유저인터페이스\..."), or null
// when it cannot be had.
CBitmapRes* GetUiBitmap(const std::string& name);
// Forgets every picture: the next request resolves and fetches again.
void PurgeUiBitmaps();

}  // namespace tal::ui
