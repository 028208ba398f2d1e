#pragma once
// Values of the drawing interface. The numbers are those of the 3D interface
// the game was made for: blend factors, stage operations and arguments travel
// in the game's own data files (effect animations store blend factors), so
// they must keep their values.
#include <bit>
#include <cstdint>

namespace tal::platform::gpu {

// Render states (what SetRenderState changes). Our own numbering.
enum class RS : int {
    ZEnable,            // 0/1
    ZWriteEnable,       // 0/1
    ZFunc,              // Cmp
    AlphaTestEnable,    // 0/1
    AlphaFunc,          // Cmp
    AlphaRef,           // 0..255
    AlphaBlendEnable,   // 0/1
    SrcBlend,           // Blend
    DestBlend,          // Blend
    CullMode,           // Cull
    FogEnable,          // 0/1
    FogColor,           // 0xAARRGGBB
    FogTableMode,       // Fog
    FogVertexMode,      // Fog
    FogStart,           // float bits
    FogEnd,             // float bits
    FogDensity,         // float bits
    RangeFogEnable,     // 0/1
    ColorKeyEnable,     // 0/1
    Ambient,            // 0xAARRGGBB
    Lighting,           // 0/1 (only vertex buffers with normals are lit)
    TexturePerspective, // accepted, always on
    Count
};

// Texture stage states.
enum class TSS : int {
    ColorOp,        // TOP
    ColorArg1,      // TA
    ColorArg2,      // TA
    AlphaOp,        // TOP
    AlphaArg1,      // TA
    AlphaArg2,      // TA
    TexCoordIndex,  // 0 or 1
    Address,        // TADDRESS (both directions)
    BorderColor,    // 0xAARRGGBB
    MagFilter,      // TFG
    MinFilter,      // TFN
    MipFilter,      // TFP
    Count
};

constexpr int kMaxStages = 3;

enum Cmp : uint32_t { CMP_NEVER = 1, CMP_LESS = 2, CMP_EQUAL = 3, CMP_LESSEQUAL = 4, CMP_GREATER = 5,
                      CMP_NOTEQUAL = 6, CMP_GREATEREQUAL = 7, CMP_ALWAYS = 8 };

enum Blend : uint32_t { BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRCCOLOR = 3, BLEND_INVSRCCOLOR = 4,
                        BLEND_SRCALPHA = 5, BLEND_INVSRCALPHA = 6, BLEND_DESTALPHA = 7, BLEND_INVDESTALPHA = 8,
                        BLEND_DESTCOLOR = 9, BLEND_INVDESTCOLOR = 10, BLEND_SRCALPHASAT = 11,
                        BLEND_BOTHSRCALPHA = 12, BLEND_BOTHINVSRCALPHA = 13 };

enum Cull : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };

enum Fog : uint32_t { FOG_NONE = 0, FOG_EXP = 1, FOG_EXP2 = 2, FOG_LINEAR = 3 };

// Texture stage operations.
enum TOP : uint32_t { TOP_DISABLE = 1, TOP_SELECTARG1 = 2, TOP_SELECTARG2 = 3, TOP_MODULATE = 4,
                      TOP_MODULATE2X = 5, TOP_MODULATE4X = 6, TOP_ADD = 7, TOP_ADDSIGNED = 8,
                      TOP_ADDSIGNED2X = 9, TOP_SUBTRACT = 10, TOP_ADDSMOOTH = 11, TOP_BLENDDIFFUSEALPHA = 12,
                      TOP_BLENDTEXTUREALPHA = 13, TOP_BLENDFACTORALPHA = 14, TOP_BLENDTEXTUREALPHAPM = 15,
                      TOP_BLENDCURRENTALPHA = 16, TOP_PREMODULATE = 17, TOP_MODULATEALPHA_ADDCOLOR = 18,
                      TOP_MODULATECOLOR_ADDALPHA = 19, TOP_MODULATEINVALPHA_ADDCOLOR = 20,
                      TOP_MODULATEINVCOLOR_ADDALPHA = 21, TOP_BUMPENVMAP = 22, TOP_BUMPENVMAPLUMINANCE = 23,
                      TOP_DOTPRODUCT3 = 24 };

// Texture stage arguments, with the two modifier bits.
enum TA : uint32_t { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3, TA_SPECULAR = 4,
                     TA_COMPLEMENT = 0x10, TA_ALPHAREPLICATE = 0x20 };

enum TADDRESS : uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3, TADDRESS_BORDER = 4 };
enum TFG : uint32_t { TFG_POINT = 1, TFG_LINEAR = 2 };
enum TFN : uint32_t { TFN_POINT = 1, TFN_LINEAR = 2 };
enum TFP : uint32_t { TFP_NONE = 1, TFP_POINT = 2, TFP_LINEAR = 3 };

enum PrimitiveType : uint32_t { PT_POINTLIST = 1, PT_LINELIST = 2, PT_LINESTRIP = 3, PT_TRIANGLELIST = 4,
                                PT_TRIANGLESTRIP = 5, PT_TRIANGLEFAN = 6 };

// Vertex layout bits.
enum FVF : uint32_t { FVF_XYZ = 0x002, FVF_XYZRHW = 0x004, FVF_NORMAL = 0x010, FVF_DIFFUSE = 0x040,
                      FVF_SPECULAR = 0x080, FVF_TEX1 = 0x100, FVF_TEX2 = 0x200 };
// Screen vertex: x, y, z, rhw, diffuse, specular (alpha = fog factor), u, v: 32 bytes.
constexpr uint32_t kFvfScreen = FVF_XYZRHW | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX1;  // 0x1C4
// Screen vertex with a second texture coordinate pair: 40 bytes.
constexpr uint32_t kFvfScreen2 = FVF_XYZRHW | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX2;  // 0x2C4

enum TransformType : uint32_t { TS_WORLD = 1, TS_VIEW = 2, TS_PROJECTION = 3 };

enum ClearFlags : uint32_t { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2 };

// Texture pixel formats; the numbers are the game's format numbers.
enum class TexFormat : int { ARGB1555 = 0, ARGB4444 = 1, RGB565Key = 2, ARGB8888 = 4, BumpDuDv = 5 };

// Capability bits that callers test.
constexpr uint32_t kTexOpModulateAlphaAddColor = 0x20000;
constexpr uint32_t kTexOpBumpEnvMap = 0x200000;
constexpr uint32_t kTexOpBumpEnvMapLuminance = 0x400000;
constexpr uint32_t kRasterFogVertex = 0x80;
constexpr uint32_t kRasterZBufferLessHsr = 0x8000;
constexpr uint32_t kFilterLinearMipLinear = 0x20;

struct Caps {
    uint32_t minTextureWidth = 1, minTextureHeight = 1;
    uint32_t maxTextureWidth = 2048, maxTextureHeight = 2048;
    uint32_t maxTextureAspectRatio = 0;  // 0: no limit
    uint32_t maxTextureBlendStages = 2;
    uint32_t textureOpCaps = 0;
    uint32_t rasterCaps = 0;
    uint32_t textureFilterCaps = 0;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

inline uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }
inline float BitsFloat(uint32_t u) { return std::bit_cast<float>(u); }

}  // namespace tal::platform::gpu
