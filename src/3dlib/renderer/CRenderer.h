#pragma once
// The renderer: game code queues screen-space primitives into 22 render lists
// during a frame; DrawScene draws the lists in a fixed order with the device
// states of each group, then empties them. It also keeps the screen metrics
// and the fixed perspective (field of view 15 degrees, near 10, far 1,500),
// the fog state, and presents frames. Main thread only.
#include "3dlib/Ray.h"
#include "3dlib/ScreenOverlays.h"
#include "3dlib/renderer/RecordPool.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "3dlib/renderer/SprSheet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBitmapRes;
class CDisplayDevice;

namespace tal {
struct ScreenPixels;
}

namespace tal::platform::gpu {
class Device;
struct Rect;
}

// A queued translucent primitive and its depth key (larger rhw = nearer).
// Equal keys draw in queueing order: order is its place in the list when
// queued (it fits in the padding, so the record stays 16 bytes).
struct KeyedRP {
    float key;
    uint32_t order;
    RPFace* rp;
};

class CRenderer {
public:
    static constexpr int kListCount = 22;
    static constexpr size_t kListReserve = 1000;
    static constexpr size_t kVertexReserve = 10240;
    static constexpr size_t kFacePoolSize = 1024;
    static constexpr size_t kQuadPoolSize = 512;
    static constexpr size_t kLightmapQuadPoolSize = 8192;
    static constexpr size_t kLightmapHeaderPoolSize = 1000;

    // Draws through device; display serves clears, presentation, the frame
    // copy and the projection matrix. Either may be null until start-up sets them.
    CRenderer(tal::platform::gpu::Device* device, CDisplayDevice* display);
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // ---- Render lists and pools --------------------------------------------

    void AddRP(RPFace* rp, uint32_t flags);
    // AddRP of each of count primitives in turn, for callers that queue a
    // batch with the same flags.
    void AddRPs(RPFace* const* rps, size_t count, uint32_t flags);
    void AddFace(TriFace* face, uint32_t flags);
    // Next face with indexCount reset to 0; the other fields as last left.
    RPFace* BorrowPolyRP();
    // The next record of each pool, not reset.
    RPQuad* BorrowQuadRP();
    LightmapQuad* BorrowLightmapQuad();
    // The record owns arrays its user puts in vertices and indices (new[]);
    // the pool frees them when the renderer goes.
    LightmapRP* BorrowLightmapRP();
    // n default vertices appended to the shared vertex array. When the array
    // moves, the faces borrowed this frame that point into it are re-pointed;
    // no other pointer into it may be kept across this call.
    TLVertex* ReserveVertices(int n);
    // Selector 0: list 16, 1: list 17 (kept, never drawn), other: nothing.
    void AddLightmapRP(LightmapRP* rp, int selector);
    // Fog factors are written whether vertex fog is on or not.
    void AddLightmapRP2(LightmapRP* rp);
    // Bit 0x1: list 13; else bit 0x2: list 14 (kept, never drawn); else list 12.
    void AddMeshRP(MeshRP* m, uint32_t flags);
    // End of frame: deleted effects are destroyed first, then the lists are
    // emptied and the pools rewound.
    void ClearRenderLists();

    // The list a primitive queued with these flags lands in.
    static int ChooseList(uint32_t flags, uint8_t alphaTestPass);

    // Start-up installs the effect manager's flush of deleted effects here.
    void SetDeletedEffectsFlush(std::function<void()> flush) { flushDeletedEffects_ = std::move(flush); }

    // Contents, for the drawing code and diagnostics.
    const std::vector<RPFace*>& FaceList(int list) const { return faceLists_[list]; }
    const std::vector<KeyedRP>& KeyedList(int list) const { return keyedLists_[list]; }
    const std::vector<MeshRP*>& MeshList(int list) const { return meshLists_[list]; }
    const std::vector<LightmapRP*>& LightmapList(int list) const { return lightmapLists_[list]; }
    size_t ListSize(int list) const;
    size_t ListCapacity(int list) const;
    const std::vector<TLVertex>& SharedVertices() const { return vertices_; }
    const RecordPool<RPFace>& FacePool() const { return facePool_; }
    const RecordPool<RPQuad>& QuadPool() const { return quadPool_; }
    const RecordPool<LightmapQuad>& LightmapQuadPool() const { return lightmapQuadPool_; }
    const RecordPool<LightmapRP>& LightmapHeaderPool() const { return lightmapHeaderPool_; }

    // ---- Projection and screen metrics ---------------------------------------

    void SetSize(int screenWidth, int screenHeight);
    void SetPixelFormat(int mode) { pixelFormat = mode; }
    void ProjectVertex(const float p[3], const Matrix& m, TLVertex* out) const;
    void ProjectPoint(const float p[3], const Matrix& m, float* x, float* y, float* rhw) const;
    void ProjectPointInViewport(const float p[3], const Matrix& m, float* x, float* y, float* rhw,
                                float viewportWidth, float viewportHeight) const;
    float ProjectSize(float size) const { return scaleX * size / 7.0f; }
    float GetWidthRatio() const { return widthRatio; }
    float GetHeightRatio() const { return heightRatio; }
    void ScreenToRay(int x, int y, const float origin[3], const Matrix& cameraToWorld, Ray* out) const;
    // The camera reports the points of its view matrix; nothing uses them.
    void SetCamera(const Vector3& eye, const Vector3& target, const Vector3& up);

    // Written by SetSize only.
    int32_t width = 0, height = 0;
    int32_t centreX = 0, centreY = 0;
    float aspect = 0.0f;  // height / width
    float scaleX = 0.0f, scaleY = 0.0f;
    float cot = 0.0f, cotAspect = 0.0f;
    float widthRatio = 0.0f, heightRatio = 0.0f;  // against a 640 x 480 layout
    // Written by the display device's pixel-format check; not read here.
    struct GuardBand {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    } guardBand;
    int32_t pixelFormat = 0;

    // ---- Frame drawing and presentation --------------------------------------

    // False when the device refused to begin the scene; the frame's
    // primitives are dropped then.
    bool DrawScene();
    void FlushRenderLists();
    // The display device's present result; a failed present restores the frame copy.
    int32_t Flip(bool waitForVerticalBlank);
    void ClearBackground(bool withColour);
    void ClearToBackgroundColour();
    void SetFog(bool on);
    void SetupFog();
    void SetSunLight(const float direction[3], const float diffuse[3], const float ambient[3]);
    // Modes 0..15; a larger mode changes nothing.
    void SetStageMode(uint32_t mode);
    void BindTexture0(CTexture* texture);
    void BindTexture1(CTexture* texture);
    void DrawLightmapList();
    // Draws a mesh's indexed triangles; the frame flush draws meshes unindexed.
    void DrawIndexedMeshRP(MeshRP* m);
    // Locks the back buffer for the CPU and records its description; the
    // caller unlocks it.
    bool LockBackBuffer();
    void UnlockBackBuffer();
    void SaveFrame();
    void RestoreFrame();

    // The statistics overlay: frame rate and sheet counts as text lines.
    // Answers the frames per second it printed.
    float ShowStatistics();
    void ResetStatistics();
    // Text output of the statistics (x, y, text, GDI colour 0x00BBGGRR):
    // TextOutOnScreen until another is installed.
    using ScreenTextOut = std::function<void(int x, int y, const std::string& text, uint32_t colour)>;
    void SetScreenTextOut(ScreenTextOut textOut) { screenTextOut_ = std::move(textOut); }

    int32_t displayWidth = 0, displayHeight = 0;
    int32_t fogOn = 0;
    int32_t fogDirty = 0;
    int32_t vertexFog = 0;
    uint8_t twoPassAlpha = 0;
    // The user's lightmap option (graphics settings); read at every flush.
    bool lightmapOption = true;
    uint32_t backgroundColour = 0;
    int32_t framesTotal = 0;
    int32_t framesThisSecond = 0;
    uint32_t secondStart = 0;
    int32_t framesPerSecond = 0;
    // What the device made of the last frame DrawScene drew: the draw calls
    // of its lists, the draws issued after calls sharing their whole state
    // were merged, and the state changes between those draws. Zero for a
    // frame the device refused.
    struct FrameDrawStats {
        uint64_t calls = 0;
        uint64_t draws = 0;
        uint64_t stateChanges = 0;
    } frameDrawStats;
    uint8_t* backBufferPixels = nullptr;
    int32_t backBufferBits = 0;
    int32_t backBufferPitch = 0;

    CTexture* BoundTexture0() const { return boundTexture0_; }
    CTexture* BoundTexture1() const { return boundTexture1_; }

    // ---- Sprite-sheet cache ---------------------------------------------------

    static constexpr int kSprBucketCount = 25;
    static constexpr int kSpareSheetCount = 50;
    // Cells not used for a quarter of the texture purge age are reused.
    static constexpr uint32_t kSprCellReuseAge = 15000 / 4;
    // Larger images fit no cell and are refused.
    static constexpr int kSprMaxImageSide = 512;

    // The sheet holding (image, palette), stamped as used, with the image's
    // texture coordinates in out (u0, v0, u1, v1 only); null when not cached.
    CTexture* GetSprTexture(const CSprImage* image, const void* palette, SprCell* out);
    // Places the image in a free cell of its bucket (a new sheet when none is
    // free); null for an image without size or beyond kSprMaxImageSide.
    CTexture* AddSprTexture(const CSprImage* image, const void* palette, SprCell* out);
    // Drops the sheets idle for the whole texture purge age; locked textures
    // go back to the spare list, the others are deleted.
    void PurgeSprSheets();
    void ReleaseSprSheets();
    // Appends kSpareSheetCount locked 256 x 256 textures to the spare list.
    void CreateSpareSheets();
    void ReleaseSpareSheets();
    // Bucket of an image size: width class x 5 + height class.
    static int SprBucket(int width, int height);
    const std::vector<SprSheet>& SprSheets(int bucket) const { return sprSheets_[bucket]; }

    // ---- Screen overlays and screenshots (ScreenOverlays.cpp, Screenshot.cpp) --

    // The game mode's overlays, between DrawScene and Flip.
    void DrawFrameOverlays();
    void DrawTeamScores();
    // The whole screen with the stamp (null: none) in the lower right corner,
    // as a JPEG or a 24-bit BMP file at a game path; the rectangle capture
    // (right and bottom exclusive, inside the screen) has no stamp. A file is
    // written whole or not at all; false, with a log line, when it is not.
    bool SaveScreenJpeg(const char* path, const CBitmapRes* stamp);
    bool SaveScreenRectJpeg(const char* path, const tal::platform::gpu::Rect* r, const CBitmapRes* stamp = nullptr);
    bool SaveScreenBmp(const char* path, const CBitmapRes* stamp);
    // LockBackBuffer with the device's size, checked against the lock's pitch
    // and depth; false with nothing locked when they do not fit. The caller
    // unlocks it (UnlockBackBuffer) as soon as it is done.
    bool LockScreen(tal::ScreenPixels& out);

    // The spare sprite-sheet textures; the sprite-sheet cache fills and uses it.
    std::vector<CTexture*> spareSheets;

private:
    void DrawFace(RPFace* rp);
    void DrawFaceList(int list, bool sortByTexture);
    void DrawKeyedList(int list);
    void DrawStageModeList(int list);
    void DrawMeshList(int list);
    void DrawLightmapEntries(std::vector<LightmapRP*>& list);
    void DrawAlphaTestLists();
    void SetViewTransforms();
    void SetWorldTransform(const Matrix& world);

    tal::platform::gpu::Device* device_;
    CDisplayDevice* display_;

    std::vector<RPFace*> faceLists_[kListCount];
    std::vector<KeyedRP> keyedLists_[kListCount];
    std::vector<MeshRP*> meshLists_[kListCount];
    std::vector<LightmapRP*> lightmapLists_[kListCount];
    std::vector<TLVertex> vertices_;

    RecordPool<RPFace> facePool_{kFacePoolSize};
    RecordPool<RPQuad> quadPool_{kQuadPoolSize};
    RecordPool<LightmapQuad> lightmapQuadPool_{kLightmapQuadPoolSize};
    RecordPool<LightmapRP> lightmapHeaderPool_{kLightmapHeaderPoolSize};

    CTexture* boundTexture0_ = nullptr;
    CTexture* boundTexture1_ = nullptr;
    bool viewTransformsSet_ = false;

    std::function<void()> flushDeletedEffects_;
    ScreenTextOut screenTextOut_ = [](int x, int y, const std::string& text, uint32_t colour) {
        TextOutOnScreen(x, y, text.c_str(), colour);
    };

    std::vector<SprSheet> sprSheets_[kSprBucketCount];
};

// The renderer, created by the display device's pixel-format check at start-up.
extern CRenderer* g_renderer;

// Depth-buffer value of a screen vertex for near 10 and far 1,500.
float RhwToZ(float rhw);
// rhw of a depth fraction f of the range 10..1500.
float DepthFractionToRhw(float f);

// Process-wide values set by CRenderer::SetSize for the sprite drawing:
// screen height x 1.34 / 768, and BaseSizeFactor / heightRatio twice.
extern float SpriteScaleReference;
extern float HorizontalSizeFactor;
extern float VerticalSizeFactor;
extern float BaseSizeFactor;  // 0.16 at start
// The divisor of projected sizes into sprite scales (1.34 at start).
extern float SpriteSizeDivisor;
