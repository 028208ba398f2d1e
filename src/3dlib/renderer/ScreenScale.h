#pragma once
// Places and screen elements laid out for a 480-line-high screen, on the
// renderer's screen.

namespace tal {

// value x screen height / 480, the product formed first, the quotient
// truncated toward zero; a 480-line screen while there is no renderer.
int ScaleToScreenHeight(int value);

}  // namespace tal
