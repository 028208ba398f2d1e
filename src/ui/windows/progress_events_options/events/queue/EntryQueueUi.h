#pragma once
// What the entry-queue windows share: their buttons, their boxes and the
// place of the stand-by and request windows.
#include <cstdint>
#include <string>

class UIBitmapButton;
class UITextViewer;
class UIWindow;

namespace tal::entryqueue {

// A button of the interface pictures stem + ".bmp", "_a.bmp" and "_b.bmp"
// (normal, hover, pressed), stem below the UI folder.
UIBitmapButton* MakeButton(UIWindow& window, int id, const std::string& stem, int x, int y);
// The modal one-button box of a message.
void Notice(int message);
// A text view at (x, y) on the chip colour of the window body.
UITextViewer* MakeTextView(UIWindow& window, int x, int y, int w, int h);
// A line added to a view, wrapped at 38 bytes.
void AddLine(UITextViewer& view, const std::string& line);
// The point (185, 180) of a 640 x 480 area centred on the screen.
void PlaceAsDialog(UIWindow& window);

}  // namespace tal::entryqueue
