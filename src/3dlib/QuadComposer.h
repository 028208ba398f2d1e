#pragma once
// Composition of screen quads into a texture on the CPU, for windows that
// show their parts through one picture: each quad's texture is sampled from
// its CPU copy (nearest texel, clamped), tinted by the quad's colour and laid
// over what is below by its alpha. The quads are axis-aligned rectangles in
// strip order (corners 0 and 3 opposite), as the window code queues them.
#include <vector>

class CTexture;
struct RPQuad;

// Renders the quads in list order into a width x height picture, transparent
// where nothing is drawn, and writes it into target, making a 32-bit texture
// the first time. False (target untouched) for an empty size or when no
// texture can be made.
bool RenderListToTexture(const std::vector<RPQuad*>& quads, CTexture*& target, int width, int height);
