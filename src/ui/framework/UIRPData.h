#pragma once
// The root of every window and control: a queue of screen quads that a
// composing window renders into its own texture, and that texture. The quads
// are borrowed from the renderer's per-frame pool, so a queue is refilled in
// the frame that composes it.
#include <cstdint>
#include <vector>

class CTexture;
struct RPQuad;

class UIRPData {
public:
    UIRPData() = default;
    virtual ~UIRPData();
    UIRPData(const UIRPData&) = delete;
    UIRPData& operator=(const UIRPData&) = delete;

    // stretch 1: the whole used image over the rectangle; else the crop rule
    // (a size of 0 takes the image's; a rectangle smaller than the image
    // shows its top-left part at 1:1). A null texture queues nothing.
    void AddQuad(int x, int y, CTexture* texture, uint32_t colour, int w, int h, uint8_t stretch);
    void AddStretchedQuad(int x, int y, CTexture* texture, uint32_t colour, int w, int h);
    // The texture cache's texture of that name (its placeholder when missing), by the crop rule.
    void AddTextureQuad(int x, int y, const char* textureName, uint32_t colour, int w, int h);
    // The source rectangle at (sx, sy) texels, without texel offsets, its
    // coordinates scaled by 100 / percent.
    void AddScaledTextureQuad(float x, float y, const char* textureName, uint32_t colour, int w, int h,
                              float percent, int sx, int sy);
    void AddColorQuad(int x, int y, int w, int h, uint32_t colour);
    // Empties the queue, then queues one untextured quad at (0, 0).
    void SetQuad(int w, int h, uint32_t colour);

    // Fills a borrowed quad's vertices for the rectangle: z 0.000001,
    // rhw 0.999999, one diffuse colour, texture corners (u0, v0)-(u1, v1).
    static void FillQuad(RPQuad* quad, CTexture* texture, float x, float y, float w, float h, uint32_t colour,
                         float u0, float v0, float u1, float v1);
    // A quad from the renderer's pool; null without a renderer.
    static RPQuad* BorrowQuad();

    std::vector<RPQuad*> quadQueue;
    // Owned; made on first composition or canvas upload.
    CTexture* ownedTexture = nullptr;

private:
    void QueueCropped(int x, int y, CTexture* texture, uint32_t colour, int w, int h);
};
