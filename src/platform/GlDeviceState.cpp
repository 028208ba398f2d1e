/*
 * Keeps the render, stage, transform and light settings as plain values and turns them into GL
 * state when a draw needs them. The setters make no GL calls, so they can run while a batch is
 * waiting; they store the value and mark what depends on it. For a draw, StateFor condenses the
 * settings into a DrawState that can be compared with another, and ApplyState then makes GL match
 * it. ApplyState works partly from the settings themselves, so no setter may run between the two.
 * Stage textures and the lists of dead GL objects live in shared_ and are used under its mutex.
 */
#include "platform/GlDevice.h"

#include "platform/GlBlend.h"
#include "platform/GlTexture.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace tal::platform::gpu {
namespace {

constexpr int kStateCount = static_cast<int>(RS::Count);
constexpr int kStageStateCount = static_cast<int>(TSS::Count);

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

GLenum CompareFunc(uint32_t cmp) {
    switch (cmp) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    }
    // Values without a case pass every comparison.
    return GL_ALWAYS;
}

// The back buffer has no alpha channel for the game, as the 16- and 32-bit
// display formats it ran on: destination alpha reads as 1.
GLenum BlendFactor(uint32_t blend, GLenum unknown) {
    switch (blend) {
    case BLEND_ZERO: return GL_ZERO;
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    // With destination alpha taken as 1, this factor is 1 and its inverse below is 1 - 1 = 0.
    case BLEND_DESTALPHA: return GL_ONE;
    case BLEND_INVDESTALPHA: return GL_ZERO;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT: return GL_ZERO;  // min(source alpha, 1 - destination alpha)
    }
    // The caller names the fallback because the two sides differ: GL_ONE for the source and
    // GL_ZERO for the destination together simply replace the pixel.
    return unknown;
}

}  // namespace

// The two BOTH values set source and destination factors at once, whichever side they are given
// on, and the other side's value is then ignored. The source is looked at first, so it wins if the
// two sides hold different BOTH values.
void BlendFactors(uint32_t src, uint32_t dst, GLenum& glSrc, GLenum& glDst) {
    for (uint32_t both : {src, dst}) {
        if (both == BLEND_BOTHSRCALPHA) {
            glSrc = GL_SRC_ALPHA, glDst = GL_ONE_MINUS_SRC_ALPHA;
            return;
        }
        if (both == BLEND_BOTHINVSRCALPHA) {
            glSrc = GL_ONE_MINUS_SRC_ALPHA, glDst = GL_SRC_ALPHA;
            return;
        }
    }
    glSrc = BlendFactor(src, GL_ONE);
    glDst = BlendFactor(dst, GL_ZERO);
}

namespace {

GLint AddressMode(uint32_t address) {
    switch (address) {
    case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case TADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    }
    // Wrapping, and any value without a case.
    return GL_REPEAT;
}

// GL packs two choices into one value: the first word of its name is the filter within a mip
// level, the last the filter between levels. Without a mip filter only the base level is read. Any
// min filter other than point counts as linear.
GLint MinFilter(uint32_t min, uint32_t mip) {
    const bool linear = min != TFN_POINT;
    if (mip == TFP_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == TFP_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR : GL_NEAREST;
}

// Splits a 0xAARRGGBB word into red, green, blue, alpha in 0..1: 0x80FF0000 gives (1, 0, 0,
// 0.502).
void ColorOf(uint32_t argb, float out[4]) {
    out[0] = ((argb >> 16) & 0xFF) / 255.0f;
    out[1] = ((argb >> 8) & 0xFF) / 255.0f;
    out[2] = (argb & 0xFF) / 255.0f;
    out[3] = (argb >> 24) / 255.0f;
}

// Row-vector matrices: a x b applies a first.
void Multiply(const float a[16], const float b[16], float out[16]) {
    // The result must not share memory with a or b, as entries are written while later sums still
    // read both.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

// Normals go through the inverse transpose of the world matrix's 3x3 part,
// so that scaled models are lit right.
void NormalMatrix(const float world[16], float out[9]) {
    // The translation in world[12] to world[14] is left out: normals are directions and do not
    // move.
    const float a = world[0], b = world[1], c = world[2];
    const float d = world[4], e = world[5], f = world[6];
    const float g = world[8], h = world[9], i = world[10];
    // For a world matrix that scales x by 2, the diagonal cofactors are 1, 2, 2 and the
    // determinant is 2, so the result scales normals by 0.5, 1, 1.
    const float cof[9] = {e * i - f * h, f * g - d * i, d * h - e * g,  //
                          c * h - b * i, a * i - c * g, b * g - a * h,  //
                          b * f - c * e, c * d - a * f, a * e - b * d};
    const float det = a * cof[0] + b * cof[1] + c * cof[2];
    // A world matrix flattened to a plane has no inverse; it gives a zero matrix here instead of a
    // division by zero.
    const float scale = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    for (int k = 0; k < 9; ++k) out[k] = cof[k] * scale;  // cofactors / det = (M^-1)^T
}

GLint Int(uint32_t v) { return static_cast<GLint>(v); }

// Calls set only when the value GL holds differs.
template <class T, class Set>
void Update(T& have, std::type_identity_t<T> want, Set set) {
    // The fields of applied_ start with values no draw asks for, such as -1 for a switch, so the
    // first call gets through.
    if (have == want) return;
    set(want);
    have = want;
}

}  // namespace

// Writes the arrays directly and not through the setters, so it has to start the versions and mark
// the stage bits itself.
void GlDevice::SetDefaultStates() {
    uint32_t* rs = renderStates_;
    rs[static_cast<int>(RS::ZEnable)] = 1;
    rs[static_cast<int>(RS::ZWriteEnable)] = 1;
    rs[static_cast<int>(RS::ZFunc)] = CMP_LESSEQUAL;
    rs[static_cast<int>(RS::AlphaTestEnable)] = 0;
    rs[static_cast<int>(RS::AlphaFunc)] = CMP_GREATEREQUAL;
    rs[static_cast<int>(RS::AlphaRef)] = 240;
    rs[static_cast<int>(RS::AlphaBlendEnable)] = 0;
    rs[static_cast<int>(RS::SrcBlend)] = BLEND_SRCALPHA;
    rs[static_cast<int>(RS::DestBlend)] = BLEND_INVSRCALPHA;
    rs[static_cast<int>(RS::CullMode)] = CULL_NONE;
    rs[static_cast<int>(RS::FogEnable)] = 0;
    rs[static_cast<int>(RS::FogColor)] = 0;
    rs[static_cast<int>(RS::FogTableMode)] = FOG_NONE;
    rs[static_cast<int>(RS::FogVertexMode)] = FOG_NONE;
    // Render states are 32-bit words, so fog distances and density are kept as the bit patterns of
    // floats; ApplyUniforms turns them back with BitsFloat.
    rs[static_cast<int>(RS::FogStart)] = FloatBits(0.0f);
    rs[static_cast<int>(RS::FogEnd)] = FloatBits(1.0f);
    rs[static_cast<int>(RS::FogDensity)] = FloatBits(1.0f);
    rs[static_cast<int>(RS::RangeFogEnable)] = 0;
    rs[static_cast<int>(RS::ColorKeyEnable)] = 1;
    rs[static_cast<int>(RS::Ambient)] = 0;
    rs[static_cast<int>(RS::Lighting)] = 1;
    rs[static_cast<int>(RS::TexturePerspective)] = 1;

    for (int s = 0; s < kMaxStages; ++s) {
        uint32_t* ts = stageStates_[s];
        // Stage 1 starts switched on, so with these defaults StateFor counts two active stages,
        // even while no texture is set.
        ts[static_cast<int>(TSS::ColorOp)] = s == 0 ? TOP_MODULATE : s == 1 ? TOP_MODULATEALPHA_ADDCOLOR : TOP_DISABLE;
        ts[static_cast<int>(TSS::ColorArg1)] = TA_TEXTURE;
        // Stage 0 has no stage before it and starts from the vertex colour; later stages go on
        // from the result so far.
        ts[static_cast<int>(TSS::ColorArg2)] = s == 0 ? TA_DIFFUSE : TA_CURRENT;
        ts[static_cast<int>(TSS::AlphaOp)] = s == 0 ? TOP_MODULATE : TOP_DISABLE;
        ts[static_cast<int>(TSS::AlphaArg1)] = TA_TEXTURE;
        ts[static_cast<int>(TSS::AlphaArg2)] = s == 0 ? TA_DIFFUSE : TA_CURRENT;
        ts[static_cast<int>(TSS::TexCoordIndex)] = static_cast<uint32_t>(s);
        ts[static_cast<int>(TSS::Address)] = s == 0 ? TADDRESS_CLAMP : s == 1 ? TADDRESS_BORDER : TADDRESS_WRAP;
        ts[static_cast<int>(TSS::BorderColor)] = s == 1 ? 0xFF000000u : 0u;
        ts[static_cast<int>(TSS::MagFilter)] = s < 2 ? TFG_LINEAR : TFG_POINT;
        ts[static_cast<int>(TSS::MinFilter)] = s < 2 ? TFN_LINEAR : TFN_POINT;
        ts[static_cast<int>(TSS::MipFilter)] = TFP_NONE;
    }
    std::memcpy(world_, kIdentity, sizeof world_);
    std::memcpy(view_, kIdentity, sizeof view_);
    std::memcpy(projection_, kIdentity, sizeof projection_);
    // 0 is kept free: in a DrawState it stands for a group the program does not read.
    for (uint32_t& version : uniformVersion_) version = 1;
    stageBitsDirty_ = true;
}

void GlDevice::Changed(UniformGroup group) {
    // Steps over 0 when the counter wraps, so 0xFFFFFFFF is followed by 1.
    if (++uniformVersion_[group] == 0) uniformVersion_[group] = 1;
}

// Unknown states are ignored. Setting the value already held returns early, so no version is
// bumped and draws on both sides of the call can still join one batch.
void GlDevice::SetRenderState(RS state, uint32_t value) {
    const int i = static_cast<int>(state);
    if (i < 0 || i >= kStateCount || renderStates_[i] == value) return;
    renderStates_[i] = value;
    // States that pick the program are read at each draw; these are uniforms.
    switch (state) {
    case RS::Ambient: Changed(kGroupLight); break;
    case RS::FogStart:
    case RS::FogEnd:
    case RS::FogDensity: Changed(kGroupFog); break;
    case RS::FogColor: Changed(kGroupFogColor); break;
    case RS::AlphaRef: Changed(kGroupAlphaRef); break;
    default: break;
    }
}

uint32_t GlDevice::GetRenderState(RS state) const {
    const int i = static_cast<int>(state);
    return i >= 0 && i < kStateCount ? renderStates_[i] : 0;
}

// Stages from 2 up are stored and can be read back, but no draw uses them, so they mark nothing as
// changed.
void GlDevice::SetTextureStageState(int stage, TSS state, uint32_t value) {
    const int i = static_cast<int>(state);
    if (stage < 0 || stage >= kMaxStages || i < 0 || i >= kStageStateCount) return;
    if (stageStates_[stage][i] == value) return;
    stageStates_[stage][i] = value;
    // Relies on the order of TSS: the states up to TexCoordIndex are the ones that make StageBits
    // run again. A new state that counts there must not be placed after it.
    if (stage < 2 && i <= static_cast<int>(TSS::TexCoordIndex)) stageBitsDirty_ = true;
    if (stage < 2 && (state == TSS::Address || state == TSS::BorderColor || state == TSS::MagFilter ||
                      state == TSS::MinFilter || state == TSS::MipFilter)) {
        // Two marks with different uses: the flag makes ApplySamplers set the sampler again, and
        // the version makes the next DrawState differ, so that draws with old and new filters are
        // not joined.
        samplerDirty_[stage] = true;
        ++samplerVersion_[stage];
    }
}

uint32_t GlDevice::GetTextureStageState(int stage, TSS state) const {
    const int i = static_cast<int>(state);
    if (stage < 0 || stage >= kMaxStages || i < 0 || i >= kStageStateCount) return 0;
    return stageStates_[stage][i];
}

// Null empties the stage, and so does a texture of another device, after the error is set. The
// texture is only noted here; binding and upload wait for a draw.
void GlDevice::SetTexture(int stage, Texture* texture) {
    if (stage < 0 || stage >= kMaxStages) return;
    auto* own = dynamic_cast<GlTexture*>(texture);
    if (texture && (!own || own->Owner() != shared_.get())) {
        Fail("SetTexture: the texture was not made by this device");
        own = nullptr;
    }
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stageTextures[stage] = own;
}

// Unknown types and a null matrix are ignored. The comparison is by bits, and an equal matrix
// leaves the version alone, so setting the same one before each draw does not split batches.
void GlDevice::SetTransform(TransformType type, const float matrix[16]) {
    float* target = type == TS_WORLD ? world_ : type == TS_VIEW ? view_ : type == TS_PROJECTION ? projection_ : nullptr;
    if (!target || !matrix || std::memcmp(target, matrix, sizeof(float) * 16) == 0) return;
    std::memcpy(target, matrix, sizeof(float) * 16);
    Changed(kGroupTransform);
}

// The direction is scaled to length 1: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A zero
// direction stays zero, where dividing would give NaN. The fourth value of each colour is not
// kept. Equal values are not filtered out, so each call bumps the light version.
void GlDevice::SetLight(const float direction[3], const float diffuse[4], const float ambient[4]) {
    const float length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    for (int k = 0; k < 3; ++k) {
        lightDirection_[k] = length > 0 ? direction[k] / length : 0.0f;
        lightDiffuse_[k] = diffuse[k];
        lightAmbient_[k] = ambient[k];
    }
    Changed(kGroupLight);
}

// The switch is a uniform and no part of the shader key, so turning the light on or off does not
// change the program.
void GlDevice::LightEnable(bool on) {
    if (lightOn_ == on) return;
    lightOn_ = on;
    Changed(kGroupLight);
}

// Texture binds go to the active unit, so this has to come before a bind or an upload.
void GlDevice::SetActiveUnit(int unit) {
    if (applied_.activeUnit == unit) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    applied_.activeUnit = unit;
}

void GlDevice::DeleteDeadObjects() {
    // Read without the lock to keep the usual draw cheap. Objects added just after this test are
    // deleted at a later draw.
    if (!shared_->hasDead.load()) return;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // GL may give a deleted name to a new texture. If the old name stayed on record, the new
    // texture would look bound already and its bind would be skipped. Both units are searched, as
    // one texture can be bound to both.
    for (GLuint id : shared_->deadTextures)
        for (GLuint& bound : applied_.unitTexture)
            if (bound == id) bound = 0;
    // The same holds for buffers: a stale name here would make UseVertexSource keep attribute
    // pointers into a deleted buffer.
    for (GLuint id : shared_->deadBuffers)
        if (applied_.vertexBuffer == id) {
            applied_.vertexBuffer = 0;
            applied_.vertexFvf = 0;
        }
    glDeleteTextures(static_cast<GLsizei>(shared_->deadTextures.size()), shared_->deadTextures.data());
    glDeleteBuffers(static_cast<GLsizei>(shared_->deadBuffers.size()), shared_->deadBuffers.data());
    shared_->deadTextures.clear();
    shared_->deadBuffers.clear();
    shared_->hasDead = false;
}

// Expects a fresh DrawState and fills in what counts for this draw, reading the settings as they
// are now. It changes neither applied_ nor the program in use, so the result can be compared while
// a batch still waits with its own GL state.
bool GlDevice::StateFor(bool screen, const VertexLayout& layout, DrawState& state, bool& upload) {
    const uint32_t* rs = renderStates_;
    state.fvf = layout.fvf;
    state.screen = screen ? 1 : 0;
    // Without the depth test nothing is written to the depth buffer either.
    state.depthTest = rs[static_cast<int>(RS::ZEnable)] != 0 ? 1 : 0;
    if (state.depthTest) {
        state.depthMask = rs[static_cast<int>(RS::ZWriteEnable)] != 0 ? 1 : 0;
        state.depthFunc = CompareFunc(rs[static_cast<int>(RS::ZFunc)]);
    }
    state.blend = rs[static_cast<int>(RS::AlphaBlendEnable)] != 0 ? 1 : 0;
    if (state.blend)
        BlendFactors(rs[static_cast<int>(RS::SrcBlend)], rs[static_cast<int>(RS::DestBlend)], state.blendSrc,
                     state.blendDst);
    // Window rows run as screen rows, so a triangle clockwise on the screen
    // (y down) is counter-clockwise, front-facing, for GL.
    const uint32_t cull = rs[static_cast<int>(RS::CullMode)];
    // CULL_CW drops clockwise triangles, which are GL's front faces here. Any other value leaves
    // culling off and the face at 0.
    if (cull == CULL_CW || cull == CULL_CCW) {
        state.cull = 1;
        state.cullFace = cull == CULL_CW ? GL_FRONT : GL_BACK;
    }

    const uint32_t op0 = stageStates_[0][static_cast<int>(TSS::ColorOp)];
    const uint32_t op1 = stageStates_[1][static_cast<int>(TSS::ColorOp)];
    // The first disabled stage ends the chain: with stage 0 off, stage 1 is not used even if its
    // own operation is set.
    const int activeStages = op0 == TOP_DISABLE ? 0 : op1 == TOP_DISABLE ? 1 : 2;
    const bool keyOn = rs[static_cast<int>(RS::ColorKeyEnable)] != 0;
    int stageTexture[2] = {kStageNoTexture, kStageNoTexture};
    upload = false;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        for (int s = 0; s < activeStages; ++s) {
            GlTexture* texture = shared_->stageTextures[s];
            // An empty stage keeps kStageNoTexture and sampler version 0, so changing its filters
            // does not split a batch.
            if (!texture) continue;
            state.textures[s] = texture;
            state.samplerVersion[s] = samplerVersion_[s];
            upload = upload || texture->NeedsUpload();
            // Only the keyed format looks at the colour key switch; for other textures, switching
            // it changes neither key nor batch.
            if (texture->Format() == TexFormat::RGB565Key)
                stageTexture[s] = keyOn ? kStageKeyDiscard : kStageKeyOpaque;
            else
                stageTexture[s] = kStagePlain;
        }
    }
    // Comes after the depth and blend fields are filled in, because AlphaTestCounts reads them.
    state.key = KeyFor(screen, layout, stageTexture, AlphaTestCounts(state));
    // Draws in a row mostly need the same program, and this spares them the lookup.
    if (program_ && state.key == programKey_) {
        state.program = program_;
    } else {
        std::string error;
        state.program = programs_.Get(state.key, error);
        if (!state.program) return Fail("the shader program for this state cannot be built: " + error);
    }
    // A change in a group the program does not read must not split batches: a new fog colour, for
    // example, leaves draws equal when their program has no use for it.
    for (int g = 0; g < kGroupCount; ++g)
        state.uniformVersion[g] = state.program->uses[g] ? uniformVersion_[g] : 0;
    return true;
}

void GlDevice::ApplyState(const DrawState& state) {
    // First, so that the binds further down compare against records already cleared of deleted
    // names.
    DeleteDeadObjects();
    // A waiting depth clear matters only to draws that test depth; others leave it waiting. It is
    // done before ApplyFixedFunction because a GL clear obeys the depth mask, which that call may
    // turn off for this draw.
    if (state.depthTest) ClearDepthNow();
    ApplyFixedFunction(state);
    ApplySamplers();
    BindStageTextures(state);
    if (state.program != program_) {
        glUseProgram(state.program->Id());
        ++programChanges_;
    }
    program_ = state.program;
    programKey_ = state.key;
    // glUniform calls act on the program in use, so this must follow glUseProgram.
    ApplyUniforms(*program_);
    if (!(state == lastState_)) ++counters_.stateChanges;
    lastState_ = state;
}

// Values that GL ignores while their switch is off are neither set nor recorded, so applied_ keeps
// telling what GL really holds and they are compared again once the switch is on.
void GlDevice::ApplyFixedFunction(const DrawState& state) {
    auto toggle = [](GLenum cap, int want, int& have) {
        Update(have, want, [cap](int on) { on ? glEnable(cap) : glDisable(cap); });
    };
    toggle(GL_DEPTH_TEST, state.depthTest, applied_.depthTest);
    if (state.depthTest) {
        Update(applied_.depthMask, state.depthMask, [](int on) { glDepthMask(on ? GL_TRUE : GL_FALSE); });
        Update(applied_.depthFunc, state.depthFunc, glDepthFunc);
    }
    toggle(GL_BLEND, state.blend, applied_.blend);
    if (state.blend && (state.blendSrc != applied_.blendSrc || state.blendDst != applied_.blendDst)) {
        glBlendFunc(state.blendSrc, state.blendDst);
        applied_.blendSrc = state.blendSrc;
        applied_.blendDst = state.blendDst;
    }
    toggle(GL_CULL_FACE, state.cull, applied_.cull);
    if (state.cull) Update(applied_.cullFace, state.cullFace, glCullFace);
}

// Kept out of DrawState because it depends on the vertices: a z out of range does not end a batch.
void GlDevice::UseDepthClamp(bool on) {
    const int want = on ? 1 : 0;
    if (applied_.depthClamp == want) return;
    on ? glEnable(GL_DEPTH_CLAMP) : glDisable(GL_DEPTH_CLAMP);
    applied_.depthClamp = want;
}

// Reads stageStates_ and not a DrawState, which is right because StateFor has just run on the same
// values. A sampler bound to a unit overrides the texture's own filter and wrap settings, so
// textures need none of this.
void GlDevice::ApplySamplers() {
    for (int s = 0; s < 2; ++s) {
        if (!samplerDirty_[s]) continue;
        const uint32_t* ts = stageStates_[s];
        const GLint address = AddressMode(ts[static_cast<int>(TSS::Address)]);
        glSamplerParameteri(samplers_[s], GL_TEXTURE_WRAP_S, address);
        glSamplerParameteri(samplers_[s], GL_TEXTURE_WRAP_T, address);
        float border[4];
        ColorOf(ts[static_cast<int>(TSS::BorderColor)], border);
        glSamplerParameterfv(samplers_[s], GL_TEXTURE_BORDER_COLOR, border);
        glSamplerParameteri(samplers_[s], GL_TEXTURE_MAG_FILTER,
                            ts[static_cast<int>(TSS::MagFilter)] == TFG_POINT ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(samplers_[s], GL_TEXTURE_MIN_FILTER,
                            MinFilter(ts[static_cast<int>(TSS::MinFilter)], ts[static_cast<int>(TSS::MipFilter)]));
        samplerDirty_[s] = false;
    }
}

void GlDevice::BindStageTextures(const DrawState& state) {
    // Read again under the lock: a texture dropped on another thread since
    // StateFor has left its stage.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    for (int s = 0; s < 2; ++s) {
        // The state tells which stages count in this draw; a texture left set on a disabled stage
        // is neither uploaded nor bound.
        if (!state.textures[s]) continue;
        GlTexture* texture = shared_->stageTextures[s];
        if (!texture) continue;
        if (texture->NeedsUpload()) {
            SetActiveUnit(s);
            // The line below relies on Upload leaving the texture bound to the active unit, which
            // is why the unit is chosen first.
            texture->Upload();
            applied_.unitTexture[s] = texture->Id();
        } else if (applied_.unitTexture[s] != texture->Id()) {
            SetActiveUnit(s);
            glBindTexture(GL_TEXTURE_2D, texture->Id());
            applied_.unitTexture[s] = texture->Id();
        }
    }
}

bool GlDevice::AlphaTestCounts(const DrawState& state) const {
    const uint32_t* rs = renderStates_;
    if (rs[static_cast<int>(RS::AlphaTestEnable)] == 0) return false;
    const uint32_t func = rs[static_cast<int>(RS::AlphaFunc)];
    const uint32_t ref = rs[static_cast<int>(RS::AlphaRef)] & 0xFF;
    if (func == CMP_GREATEREQUAL && ref == 0) return false;  // passes every fragment
    // A test that drops only alpha under half a step (which is 0 as the
    // blend reads it) changes no pixel when the fragment writes no depth and
    // is blended by its alpha; without it the shader has no discard, which a
    // software rasteriser runs much faster.
    const bool dropsOnlyClear = (func == CMP_GREATEREQUAL && ref == 1) || (func == CMP_GREATER && ref == 0);
    const bool writesDepth = state.depthTest && state.depthMask;
    const bool blendedByAlpha = state.blend && state.blendSrc == GL_SRC_ALPHA &&
                                (state.blendDst == GL_ONE_MINUS_SRC_ALPHA || state.blendDst == GL_ONE);
    return !(dropsOnlyClear && !writesDepth && blendedByAlpha);
}

// The key has two halves: the stage bits, rebuilt only after a stage state that counts there has
// changed, and the draw bits, made anew for each draw from its format, textures and render states.
ShaderKey GlDevice::KeyFor(bool screen, const VertexLayout& layout, const int stageTexture[2], bool alphaTest) {
    const uint32_t* rs = renderStates_;
    if (stageBitsDirty_) {
        stageBits_ = StageBits(stageStates_[0], stageStates_[1]);
        stageBitsDirty_ = false;
    }
    // A format without normals cannot be lit, whatever the lighting state says.
    const bool lit = rs[static_cast<int>(RS::Lighting)] != 0 && layout.normal >= 0;
    // With no vertex fog mode set, the fog factor comes with the vertex in its specular colour.
    int vertexFog = kVertexFogFromSpecular;
    switch (rs[static_cast<int>(RS::FogVertexMode)]) {
    case FOG_LINEAR: vertexFog = kVertexFogLinear; break;
    case FOG_EXP: vertexFog = kVertexFogExp; break;
    case FOG_EXP2: vertexFog = kVertexFogExp2; break;
    }
    // 0 stands for no test, so draws whose alpha test changes nothing share one key whatever
    // function is set.
    const uint32_t alphaFunc = alphaTest ? rs[static_cast<int>(RS::AlphaFunc)] : 0;
    return {stageBits_, DrawBits(stageTexture, alphaFunc, rs[static_cast<int>(RS::FogEnable)] != 0, screen, lit,
                                 vertexFog, rs[static_cast<int>(RS::RangeFogEnable)] != 0)};
}

// Leaves the uniforms alone, so ApplyUniforms has to follow before a draw. If the program cannot
// be built, the one in use stays.
bool GlDevice::UseProgram(const ShaderKey& key) {
    if (program_ && key == programKey_) return true;
    std::string error;
    GlProgram* program = programs_.Get(key, error);
    if (!program) return Fail("the shader program for this state cannot be built: " + error);
    if (program != program_) {
        glUseProgram(program->Id());
        ++programChanges_;
    }
    program_ = program;
    programKey_ = key;
    return true;
}

// The program must already be in use. GL keeps uniform values per program, so each program
// remembers the versions it was last given: one that has been out of use for a while catches up on
// its next draw.
void GlDevice::ApplyUniforms(GlProgram& program) {
    const GlProgram::Uniforms& u = program.u;
    const uint32_t* rs = renderStates_;
    // True once per change of the group's values for each program that reads them.
    auto stale = [&program, this](UniformGroup group) {
        if (!program.uses[group] || program.seen[group] == uniformVersion_[group]) return false;
        // Marks the whole group as sent, so the block that asks must set all uniforms of that
        // group.
        program.seen[group] = uniformVersion_[group];
        return true;
    };
    if (stale(kGroupTarget)) glUniform2f(u.targetSize, static_cast<float>(width_), static_cast<float>(height_));
    if (stale(kGroupTransform)) {
        float worldView[16], normal[9];
        Multiply(world_, view_, worldView);
        // Row-major row-vector matrices read column-major are their transposes,
        // which is what column vectors need.
        glUniformMatrix4fv(u.worldView, 1, GL_FALSE, worldView);
        glUniformMatrix4fv(u.projection, 1, GL_FALSE, projection_);
        // The location is negative when the program has no such uniform, and the inversion is then
        // skipped.
        if (u.normalMatrix >= 0) {
            NormalMatrix(world_, normal);
            glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normal);
        }
    }
    float color[4];
    if (stale(kGroupLight)) {
        glUniform1i(u.lightOn, lightOn_);
        glUniform3fv(u.lightDirection, 1, lightDirection_);
        glUniform3fv(u.lightDiffuse, 1, lightDiffuse_);
        glUniform3fv(u.lightAmbient, 1, lightAmbient_);
        ColorOf(rs[static_cast<int>(RS::Ambient)], color);
        // Takes the first three of the four floats; alpha is not used.
        glUniform3fv(u.ambient, 1, color);
    }
    if (stale(kGroupFog)) {
        glUniform1f(u.fogStart, BitsFloat(rs[static_cast<int>(RS::FogStart)]));
        glUniform1f(u.fogEnd, BitsFloat(rs[static_cast<int>(RS::FogEnd)]));
        glUniform1f(u.fogDensity, BitsFloat(rs[static_cast<int>(RS::FogDensity)]));
    }
    if (stale(kGroupFogColor)) {
        ColorOf(rs[static_cast<int>(RS::FogColor)], color);
        glUniform3fv(u.fogColor, 1, color);
    }
    // Masked to one byte as in AlphaTestCounts, so both judge the same value: 0x1F0 counts as 240.
    if (stale(kGroupAlphaRef)) glUniform1i(u.alphaRef, Int(rs[static_cast<int>(RS::AlphaRef)] & 0xFF));
}

}  // namespace tal::platform::gpu
