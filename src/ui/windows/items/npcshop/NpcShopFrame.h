#pragma once
// The pieces the NPC deal windows build and draw alike: the resize grip,
// the bitmap buttons of the carts and the one-column frame of a cart.
class UIButton;
class UIItemBaseWnd;
class UIResizer;
class UIWindow;

namespace tal::npcshop {

// A 16 x 16 grip of the kind in the bottom-right corner, added as a child.
UIResizer* MakeGrip(UIItemBaseWnd& window, int kind);
// A bitmap button from "<base>.bmp", "<base>_a.bmp" and "<base>_b.bmp" of
// the UI folder, sized to its bitmaps and added as a child.
UIButton* MakeShopButton(UIWindow& window, int id, const char* base, int x, int y);
// Title bar, edges, margins, button bar and one empty cell per row.
void DrawCartFrame(UIItemBaseWnd& window, int rows);

}  // namespace tal::npcshop
