#include "platform/GlShader.h"

#include <vector>

namespace tal::platform::gpu {
namespace {

// ---- Keys -------------------------------------------------------------------
// A stage takes 31 bits: colour operation, its two arguments, alpha
// operation, its two arguments (5 bits each), the coordinate set (1 bit).
// An argument is its source (3 bits) and the complement and alpha-replicate
// modifiers. Stage 1 follows stage 0 at bit 31.

constexpr int kStageShift = 31;
constexpr uint32_t kOpPass = 0;  // operations the device cannot do pass the colour on
constexpr int kArgComplement = 8, kArgReplicate = 16;

bool KnownOp(uint32_t op) {
    return (op >= TOP_SELECTARG1 && op <= TOP_BLENDCURRENTALPHA) ||
           (op >= TOP_MODULATEALPHA_ADDCOLOR && op <= TOP_MODULATEINVCOLOR_ADDALPHA) || op == TOP_DOTPRODUCT3;
}

uint32_t CanonicalArg(uint32_t arg) {
    uint32_t source = arg & 15;
    if (source > TA_SPECULAR) source = TA_CURRENT;  // unknown sources read the current colour
    return source | ((arg & TA_COMPLEMENT) ? kArgComplement : 0) | ((arg & TA_ALPHAREPLICATE) ? kArgReplicate : 0);
}

// The operation with only the arguments it reads.
uint32_t OpBits(uint32_t op, uint32_t arg1, uint32_t arg2) {
    if (op == kOpPass) return 0;
    const uint32_t a1 = op == TOP_SELECTARG2 ? 0 : CanonicalArg(arg1);
    const uint32_t a2 = op == TOP_SELECTARG1 ? 0 : CanonicalArg(arg2);
    return op | a1 << 5 | a2 << 10;
}

uint64_t OneStage(const uint32_t ts[]) {
    auto at = [ts](TSS s) { return ts[static_cast<int>(s)]; };
    const uint32_t colorOp = at(TSS::ColorOp) == TOP_DISABLE ? TOP_DISABLE
                             : KnownOp(at(TSS::ColorOp))     ? at(TSS::ColorOp)
                                                             : kOpPass;
    if (colorOp == TOP_DISABLE) return TOP_DISABLE;
    // A disabled alpha operation keeps the current alpha, as an unknown one does.
    const uint32_t alphaOp = KnownOp(at(TSS::AlphaOp)) ? at(TSS::AlphaOp) : kOpPass;
    const uint64_t texCoord = (at(TSS::TexCoordIndex) & 0xFFFF) == 0 ? 0 : 1;
    return OpBits(colorOp, at(TSS::ColorArg1), at(TSS::ColorArg2)) |
           uint64_t{OpBits(alphaOp, at(TSS::AlphaArg1), at(TSS::AlphaArg2))} << 15 | texCoord << 30;
}

struct Stage {
    uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, texCoord;
};

Stage StageOf(const ShaderKey& key, int s) {
    const uint64_t bits = key.stages >> (s * kStageShift);
    auto field = [bits](int shift) { return static_cast<uint32_t>(bits >> shift) & 31u; };
    return {field(0), field(5), field(10), field(15), field(20), field(25), static_cast<uint32_t>(bits >> 30) & 1u};
}

// DrawBits: stage textures (2 bits each), alpha function (3), fog (1),
// screen (1), lit (1), vertex fog (2), range fog (1).
int StageTextureOf(const ShaderKey& key, int s) { return static_cast<int>(key.draw >> (2 * s)) & 3; }
uint32_t AlphaFuncOf(const ShaderKey& key) { return (key.draw >> 4) & 7; }
bool FogOf(const ShaderKey& key) { return (key.draw >> 7) & 1; }
bool ScreenOf(const ShaderKey& key) { return (key.draw >> 8) & 1; }
bool LitOf(const ShaderKey& key) { return (key.draw >> 9) & 1; }
int VertexFogOf(const ShaderKey& key) { return static_cast<int>(key.draw >> 10) & 3; }
bool RangeFogOf(const ShaderKey& key) { return (key.draw >> 12) & 1; }

// ---- Vertex shader ----------------------------------------------------------
// Screen vertices arrive in pixels with y down and a depth-buffer z in 0..1.
// Pixel centres lie at +0.5 (the GL rule), so a quad with integer corners
// and texture coordinates 0..w/W puts every pixel centre on a texel centre:
// texel offset 0 draws sprites one to one and sharp. The back buffer is
// stored top row first: window row y is screen row y. The clip w is 1/rhw so
// that texture coordinates and colours are interpolated with perspective.
//
// Untransformed vertices: row vectors through world x view, then projection;
// the projection's 0..1 depth becomes GL's -1..1 and y is turned to match the
// top-first back buffer.

const char* kVertexInputs = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec2 aUv0;
layout(location = 5) in vec2 aUv1;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUv0;
out vec2 vUv1;
)";

// ---- Fragment shader --------------------------------------------------------
// Two texture stages evaluated as the fixed-function device did: each stage
// combines two arguments (diffuse, current, texture, factor, specular, with
// complement and alpha-replicate) by its colour and alpha operations; a
// disabled colour operation ends the chain. Then fog, then the alpha test.

// An argument as an expression; the texture factor is white.
std::string Arg(uint32_t arg, const std::string& texel) {
    std::string v;
    switch (arg & 7) {
    case TA_DIFFUSE: v = "vDiffuse"; break;
    case TA_TEXTURE: v = texel; break;
    case TA_TFACTOR: v = "vec4(1.0)"; break;
    case TA_SPECULAR: v = "vSpecular"; break;
    default: v = "current"; break;
    }
    if (arg & kArgComplement) v = "(vec4(1.0) - " + v + ")";
    if (arg & kArgReplicate) v = "vec4(" + v + ".a)";
    return v;
}

// The operation on the arguments x and y.
std::string Combine(uint32_t op, const std::string& x, const std::string& y, const std::string& texel) {
    switch (op) {
    case TOP_SELECTARG1: return x;
    case TOP_SELECTARG2: return y;
    case TOP_MODULATE: return x + " * " + y;
    case TOP_MODULATE2X: return x + " * " + y + " * 2.0";
    case TOP_MODULATE4X: return x + " * " + y + " * 4.0";
    case TOP_ADD: return x + " + " + y;
    case TOP_ADDSIGNED: return x + " + " + y + " - 0.5";
    case TOP_ADDSIGNED2X: return "(" + x + " + " + y + " - 0.5) * 2.0";
    case TOP_SUBTRACT: return x + " - " + y;
    case TOP_ADDSMOOTH: return x + " + " + y + " - " + x + " * " + y;
    case TOP_BLENDDIFFUSEALPHA: return "mix(" + y + ", " + x + ", vDiffuse.a)";
    case TOP_BLENDTEXTUREALPHA: return "mix(" + y + ", " + x + ", " + texel + ".a)";
    case TOP_BLENDFACTORALPHA: return "mix(" + y + ", " + x + ", 1.0)";
    case TOP_BLENDTEXTUREALPHAPM: return x + " + " + y + " * (1.0 - " + texel + ".a)";
    case TOP_BLENDCURRENTALPHA: return "mix(" + y + ", " + x + ", current.a)";
    case TOP_MODULATEALPHA_ADDCOLOR: return x + " + " + x + ".a * " + y;
    case TOP_MODULATECOLOR_ADDALPHA: return x + " * " + y + " + " + x + ".a";
    case TOP_MODULATEINVALPHA_ADDCOLOR: return "(1.0 - " + x + ".a) * " + y + " + " + x;
    case TOP_MODULATEINVCOLOR_ADDALPHA: return "(vec4(1.0) - " + x + ") * " + y + " + " + x + ".a";
    case TOP_DOTPRODUCT3: return "vec4(4.0 * dot(" + x + ".rgb - 0.5, " + y + ".rgb - 0.5))";
    }
    return "current";
}

bool ReadsTexture(uint32_t op, uint32_t a1, uint32_t a2) {
    return op == TOP_BLENDTEXTUREALPHA || op == TOP_BLENDTEXTUREALPHAPM ||
           (op != TOP_SELECTARG2 && (a1 & 7) == TA_TEXTURE) || (op != TOP_SELECTARG1 && (a2 & 7) == TA_TEXTURE);
}

// One channel set of a stage: the operation, or the current value when the
// device cannot do it or when it reads a texture the stage lacks (untextured
// primitives show their vertex colour; a second stage with nothing bound
// changes nothing).
bool Computes(uint32_t op, uint32_t a1, uint32_t a2, bool hasTexture) {
    return op != kOpPass && (hasTexture || !ReadsTexture(op, a1, a2));
}

// Every argument lies in 0..1, so selecting or multiplying them stays there:
// only the other operations need the clamp.
bool StaysInRange(uint32_t op) { return op == TOP_SELECTARG1 || op == TOP_SELECTARG2 || op == TOP_MODULATE; }

const char* kCompare[] = {"", "", "<", "==", "<=", ">", "!=", ">="};

bool Compile(GLenum type, const std::string& text, GLuint& shader, std::string& error) {
    shader = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    return false;
}

}  // namespace

uint64_t StageBits(const uint32_t stage0[], const uint32_t stage1[]) {
    const uint64_t first = OneStage(stage0);
    if (first == TOP_DISABLE) return first;
    return first | OneStage(stage1) << kStageShift;
}

uint32_t DrawBits(const int stageTexture[2], uint32_t alphaFunc, bool fog, bool screen, bool lit, int vertexFog,
                  bool rangeFog) {
    // ALWAYS and unknown functions pass every pixel, as no test does.
    const uint32_t func = alphaFunc >= CMP_NEVER && alphaFunc <= CMP_GREATEREQUAL ? alphaFunc : 0;
    const bool vertexPath = !screen;
    const uint32_t fogMode = vertexPath ? static_cast<uint32_t>(vertexFog & 3) : 0;
    return static_cast<uint32_t>(stageTexture[0] & 3) | static_cast<uint32_t>(stageTexture[1] & 3) << 2 |
           func << 4 | uint32_t{fog} << 7 | uint32_t{screen} << 8 | uint32_t{vertexPath && lit} << 9 |
           fogMode << 10 | uint32_t{fogMode != 0 && rangeFog} << 12;
}

std::string VertexSource(const ShaderKey& key) {
    std::string s = kVertexInputs;
    if (ScreenOf(key)) {
        s += R"(uniform vec2 uTargetSize;
void main() {
    vUv0 = aUv0;
    vUv1 = aUv1;
    gl_PointSize = 1.0;
    float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = aPosition.xy / uTargetSize * 2.0 - 1.0;
    gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
    vDiffuse = aDiffuse;
    vSpecular = aSpecular;
}
)";
        return s;
    }
    const bool lit = LitOf(key);
    const int fogMode = VertexFogOf(key);
    s += "uniform mat4 uWorldView;\nuniform mat4 uProjection;\n";
    if (lit)
        s += "uniform mat3 uNormalMatrix;\nuniform bool uLightOn;\nuniform vec3 uLightDirection;\n"
             "uniform vec3 uLightDiffuse;\nuniform vec3 uLightAmbient;\nuniform vec3 uAmbient;\n";
    if (fogMode == kVertexFogLinear) s += "uniform float uFogStart;\nuniform float uFogEnd;\n";
    if (fogMode == kVertexFogExp || fogMode == kVertexFogExp2) s += "uniform float uFogDensity;\n";
    s += R"(void main() {
    vUv0 = aUv0;
    vUv1 = aUv1;
    gl_PointSize = 1.0;
    vec4 view = uWorldView * vec4(aPosition.xyz, 1.0);
    vec4 clip = uProjection * view;
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
)";
    if (lit)  // the vertex colour (white when the buffer has none) is the material
        s += R"(    vec3 n = uNormalMatrix * aNormal;
    float len = length(n);
    n = len > 0.0 ? n / len : n;
    vec3 light = uAmbient;
    if (uLightOn) light += uLightAmbient + uLightDiffuse * max(dot(n, -uLightDirection), 0.0);
    vDiffuse = vec4(clamp(aDiffuse.rgb * light, 0.0, 1.0), aDiffuse.a);
)";
    else
        s += "    vDiffuse = aDiffuse;\n";
    if (fogMode == kVertexFogFromSpecular) {
        s += "    vSpecular = aSpecular;\n}\n";
        return s;
    }
    s += RangeFogOf(key) ? "    float d = length(view.xyz);\n" : "    float d = view.z;\n";
    if (fogMode == kVertexFogLinear)
        s += "    float fog = uFogEnd != uFogStart ? (uFogEnd - d) / (uFogEnd - uFogStart) : (d < uFogEnd ? 1.0 : "
             "0.0);\n";
    else if (fogMode == kVertexFogExp)
        s += "    float fog = exp(-uFogDensity * d);\n";
    else
        s += "    float fog = exp(-(uFogDensity * d) * (uFogDensity * d));\n";
    s += "    vSpecular = vec4(aSpecular.rgb, clamp(fog, 0.0, 1.0));\n}\n";
    return s;
}

std::string FragmentSource(const ShaderKey& key) {
    std::string head = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vUv0;
in vec2 vUv1;
out vec4 fragColor;
)";
    std::string body = "void main() {\n";
    // The stages up to the first disabled colour operation.
    Stage stages[2];
    int count = 0;
    while (count < 2 && (stages[count] = StageOf(key, count)).colorOp != TOP_DISABLE) ++count;

    // Texels first: a key texel of any active stage drops the pixel.
    for (int s = 0; s < count; ++s) {
        const Stage& st = stages[s];
        const int texture = StageTextureOf(key, s);
        if (texture == kStageNoTexture) continue;
        const bool colorReads = st.colorOp != kOpPass && ReadsTexture(st.colorOp, st.colorArg1, st.colorArg2);
        const bool alphaReads = st.colorOp != TOP_DOTPRODUCT3 && st.alphaOp != kOpPass &&
                                ReadsTexture(st.alphaOp, st.alphaArg1, st.alphaArg2);
        const bool read = colorReads || alphaReads;
        if (!read && texture != kStageKeyDiscard) continue;
        const std::string t = "t" + std::to_string(s);
        head += "uniform sampler2D uTexture" + std::to_string(s) + ";\n";
        body += "    vec4 " + t + " = texture(uTexture" + std::to_string(s) + (st.texCoord ? ", vUv1);\n" : ", vUv0);\n");
        if (texture == kStageKeyDiscard) body += "    if (" + t + ".a < 0.5) discard;\n";
        if (texture == kStageKeyDiscard || texture == kStageKeyOpaque) body += "    " + t + ".a = 1.0;\n";
    }

    body += "    vec4 current = vDiffuse;\n";
    for (int s = 0; s < count; ++s) {
        const Stage& st = stages[s];
        const bool hasTexture = StageTextureOf(key, s) != kStageNoTexture;
        const std::string t = "t" + std::to_string(s);
        body += "    {\n";
        const bool colorComputed = Computes(st.colorOp, st.colorArg1, st.colorArg2, hasTexture);
        const bool alphaComputed =
            st.colorOp != TOP_DOTPRODUCT3 && Computes(st.alphaOp, st.alphaArg1, st.alphaArg2, hasTexture);
        const bool inRange = (!colorComputed || StaysInRange(st.colorOp)) &&
                             (st.colorOp == TOP_DOTPRODUCT3 ? StaysInRange(st.colorOp)
                                                            : !alphaComputed || StaysInRange(st.alphaOp));
        if (colorComputed) {
            body += "        vec4 a1 = " + Arg(st.colorArg1, t) + ";\n";
            body += "        vec4 a2 = " + Arg(st.colorArg2, t) + ";\n";
            body += "        vec3 rgb = (" + Combine(st.colorOp, "a1", "a2", t) + ").rgb;\n";
        } else {
            body += "        vec3 rgb = current.rgb;\n";
        }
        if (st.colorOp == TOP_DOTPRODUCT3) {
            body += "        float a = rgb.r;\n";
        } else if (alphaComputed) {
            body += "        vec4 b1 = " + Arg(st.alphaArg1, t) + ";\n";
            body += "        vec4 b2 = " + Arg(st.alphaArg2, t) + ";\n";
            body += "        float a = (" + Combine(st.alphaOp, "b1", "b2", t) + ").a;\n";
        } else {
            body += "        float a = current.a;\n";
        }
        body += inRange ? "        current = vec4(rgb, a);\n    }\n" : "        current = clamp(vec4(rgb, a), 0.0, 1.0);\n    }\n";
    }

    if (FogOf(key)) {
        head += "uniform vec3 uFogColor;\n";
        body += "    current.rgb = mix(uFogColor, current.rgb, vSpecular.a);\n";
    }
    const uint32_t func = AlphaFuncOf(key);
    if (func == CMP_NEVER) {
        body += "    discard;\n";
    } else if (func != 0) {
        head += "uniform int uAlphaRef;\n";
        body += "    if (!(int(current.a * 255.0 + 0.5) " + std::string(kCompare[func]) + " uAlphaRef)) discard;\n";
    }
    body += "    fragColor = current;\n}\n";
    return head + body;
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const ShaderKey& key, std::string& error) {
    GLuint vs = 0, fs = 0;
    bool ok = Compile(GL_VERTEX_SHADER, VertexSource(key), vs, error) &&
              Compile(GL_FRAGMENT_SHADER, FragmentSource(key), fs, error);
    if (ok) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint linked = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            char log[1024] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            error = std::string("shader link: ") + log;
            ok = false;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!ok) return false;

    auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
    u.targetSize = at("uTargetSize");
    u.worldView = at("uWorldView");
    u.projection = at("uProjection");
    u.normalMatrix = at("uNormalMatrix");
    u.lightOn = at("uLightOn");
    u.lightDirection = at("uLightDirection");
    u.lightDiffuse = at("uLightDiffuse");
    u.lightAmbient = at("uLightAmbient");
    u.ambient = at("uAmbient");
    u.fogStart = at("uFogStart");
    u.fogEnd = at("uFogEnd");
    u.fogDensity = at("uFogDensity");
    u.fogColor = at("uFogColor");
    u.alphaRef = at("uAlphaRef");
    uses[kGroupTarget] = u.targetSize >= 0;
    uses[kGroupTransform] = u.worldView >= 0 || u.projection >= 0 || u.normalMatrix >= 0;
    uses[kGroupLight] = u.lightOn >= 0 || u.ambient >= 0;
    uses[kGroupFog] = u.fogStart >= 0 || u.fogEnd >= 0 || u.fogDensity >= 0;
    uses[kGroupFogColor] = u.fogColor >= 0;
    uses[kGroupAlphaRef] = u.alphaRef >= 0;

    // Samplers read their stage's unit; the program in use stays as it was.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program_);
    glUniform1i(at("uTexture0"), 0);
    glUniform1i(at("uTexture1"), 1);
    glUseProgram(static_cast<GLuint>(current));
    return true;
}

GlProgram* GlProgramCache::Get(const ShaderKey& key, std::string& error) {
    auto found = programs_.find(key);
    if (found == programs_.end()) {
        Entry entry;
        entry.program = std::make_unique<GlProgram>();
        if (!entry.program->Build(key, entry.error)) entry.program.reset();
        found = programs_.emplace(key, std::move(entry)).first;
    }
    if (!found->second.program) error = found->second.error;
    return found->second.program.get();
}

}  // namespace tal::platform::gpu
