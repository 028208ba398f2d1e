#pragma once
// The pieces the NPC deal windows build and draw alike: the resize grip,
// the bitmap buttons of the carts and the one-column frame of a cart.
class UIItemBaseWnd;
class UIResizer;
class UIWindow;

namespace tal::npcshop {

// A 16 x 16 grip of the kind in the bottom-right corner, added as a child.
UIResizer* MakeGrip(UIItemBaseWnd& window, int kind);
// Title bar, edges, margins, button bar and one empty cell per row.
void DrawCartFrame(UIItemBaseWnd& window, int rows);

}  // namespace tal::npcshop
