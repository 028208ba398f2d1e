#include "platform/GlShader.h"

#include <vector>

namespace tal::platform::gpu {
namespace {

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
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec2 aUv0;
layout(location = 5) in vec2 aUv1;

uniform bool uScreen;
uniform vec2 uTargetSize;
uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uLit;
uniform bool uLightOn;
uniform vec3 uLightDirection;
uniform vec3 uLightDiffuse;
uniform vec3 uLightAmbient;
uniform vec3 uAmbient;
uniform int uVertexFogMode;
uniform bool uRangeFog;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogDensity;

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUv0;
out vec2 vUv1;

void main() {
    vUv0 = aUv0;
    vUv1 = aUv1;
    gl_PointSize = 1.0;
    if (uScreen) {
        float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = aPosition.xy / uTargetSize * 2.0 - 1.0;
        gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
        vDiffuse = aDiffuse;
        vSpecular = aSpecular;
        return;
    }
    vec4 view = uWorldView * vec4(aPosition.xyz, 1.0);
    vec4 clip = uProjection * view;
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);

    vDiffuse = aDiffuse;
    if (uLit) {
        // The vertex colour (white when the buffer has none) is the material.
        vec3 n = uNormalMatrix * aNormal;
        float len = length(n);
        n = len > 0.0 ? n / len : n;
        vec3 light = uAmbient;
        if (uLightOn) light += uLightAmbient + uLightDiffuse * max(dot(n, -uLightDirection), 0.0);
        vDiffuse = vec4(clamp(aDiffuse.rgb * light, 0.0, 1.0), aDiffuse.a);
    }

    float fog = aSpecular.a;
    if (uVertexFogMode != 0) {
        float d = uRangeFog ? length(view.xyz) : view.z;
        if (uVertexFogMode == 3)
            fog = uFogEnd != uFogStart ? (uFogEnd - d) / (uFogEnd - uFogStart) : (d < uFogEnd ? 1.0 : 0.0);
        else if (uVertexFogMode == 1)
            fog = exp(-uFogDensity * d);
        else
            fog = exp(-(uFogDensity * d) * (uFogDensity * d));
        fog = clamp(fog, 0.0, 1.0);
    }
    vSpecular = vec4(aSpecular.rgb, fog);
}
)";

// Two texture stages evaluated as the fixed-function device did: each stage
// combines two arguments (diffuse, current, texture, factor, specular, with
// complement and alpha-replicate) by its colour and alpha operations; a
// disabled colour operation ends the chain. Then fog, then the alpha test.
const char* kFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vUv0;
in vec2 vUv1;
out vec4 fragColor;

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform int uStageTexture[2];
uniform int uTexCoordIndex[2];
uniform int uColorOp[2];
uniform int uColorArg1[2];
uniform int uColorArg2[2];
uniform int uAlphaOp[2];
uniform int uAlphaArg1[2];
uniform int uAlphaArg2[2];
uniform bool uFogEnable;
uniform vec3 uFogColor;
uniform bool uAlphaTest;
uniform int uAlphaFunc;
uniform int uAlphaRef;

const vec4 kFactor = vec4(1.0);

vec4 Texel(vec4 t, int state) {
    if (state == 2) {
        if (t.a < 0.5) discard;
        t.a = 1.0;
    } else if (state == 3) {
        t.a = 1.0;
    }
    return t;
}

vec4 Arg(int a, vec4 current, vec4 tex) {
    int source = a & 15;
    vec4 v = current;
    if (source == 0) v = vDiffuse;
    else if (source == 2) v = tex;
    else if (source == 3) v = kFactor;
    else if (source == 4) v = vSpecular;
    if ((a & 16) != 0) v = vec4(1.0) - v;
    if ((a & 32) != 0) v = vec4(v.a);
    return v;
}

vec4 Combine(int op, vec4 a1, vec4 a2, vec4 current, vec4 tex) {
    switch (op) {
    case 2: return a1;
    case 3: return a2;
    case 4: return a1 * a2;
    case 5: return a1 * a2 * 2.0;
    case 6: return a1 * a2 * 4.0;
    case 7: return a1 + a2;
    case 8: return a1 + a2 - 0.5;
    case 9: return (a1 + a2 - 0.5) * 2.0;
    case 10: return a1 - a2;
    case 11: return a1 + a2 - a1 * a2;
    case 12: return mix(a2, a1, vDiffuse.a);
    case 13: return mix(a2, a1, tex.a);
    case 14: return mix(a2, a1, kFactor.a);
    case 15: return a1 + a2 * (1.0 - tex.a);
    case 16: return mix(a2, a1, current.a);
    case 18: return a1 + a1.a * a2;
    case 19: return a1 * a2 + a1.a;
    case 20: return (1.0 - a1.a) * a2 + a1;
    case 21: return (vec4(1.0) - a1) * a2 + a1.a;
    case 24: return vec4(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5));
    }
    return current;  // stages the device cannot do pass the colour on
}

// A stage without a texture leaves the channels whose operation reads the
// texture as they are: untextured primitives show their vertex colour, and a
// second stage with nothing bound changes nothing.
bool ReadsTexture(int op, int a1, int a2) {
    return op == 13 || op == 15 || (op != 3 && (a1 & 15) == 2) || (op != 2 && (a2 & 15) == 2);
}

bool AlphaPasses(int a) {
    switch (uAlphaFunc) {
    case 1: return false;
    case 2: return a < uAlphaRef;
    case 3: return a == uAlphaRef;
    case 4: return a <= uAlphaRef;
    case 5: return a > uAlphaRef;
    case 6: return a != uAlphaRef;
    case 7: return a >= uAlphaRef;
    }
    return true;
}

void main() {
    vec4 t0 = Texel(texture(uTexture0, uTexCoordIndex[0] == 0 ? vUv0 : vUv1), uStageTexture[0]);
    vec4 t1 = Texel(texture(uTexture1, uTexCoordIndex[1] == 0 ? vUv0 : vUv1), uStageTexture[1]);
    vec4 current = vDiffuse;
    for (int s = 0; s < 2; ++s) {
        if (uColorOp[s] == 1) break;
        vec4 tex = s == 0 ? t0 : t1;
        bool noTexture = uStageTexture[s] == 0;
        vec3 rgb = current.rgb;
        if (!(noTexture && ReadsTexture(uColorOp[s], uColorArg1[s], uColorArg2[s])))
            rgb = Combine(uColorOp[s], Arg(uColorArg1[s], current, tex), Arg(uColorArg2[s], current, tex),
                          current, tex).rgb;
        float a = current.a;
        if (uAlphaOp[s] != 1 && !(noTexture && ReadsTexture(uAlphaOp[s], uAlphaArg1[s], uAlphaArg2[s])))
            a = Combine(uAlphaOp[s], Arg(uAlphaArg1[s], current, tex), Arg(uAlphaArg2[s], current, tex),
                        current, tex).a;
        if (uColorOp[s] == 24) a = rgb.r;
        current = clamp(vec4(rgb, a), 0.0, 1.0);
    }
    if (uFogEnable) current.rgb = mix(uFogColor, current.rgb, vSpecular.a);
    if (uAlphaTest && !AlphaPasses(int(current.a * 255.0 + 0.5))) discard;
    fragColor = current;
}
)";

bool Compile(GLenum type, const char* source, GLuint& shader, std::string& error) {
    shader = glCreateShader(type);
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

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string& error) {
    GLuint vs = 0, fs = 0;
    bool ok = Compile(GL_VERTEX_SHADER, kVertexShader, vs, error) &&
              Compile(GL_FRAGMENT_SHADER, kFragmentShader, fs, error);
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
    u.screen = at("uScreen");
    u.targetSize = at("uTargetSize");
    u.worldView = at("uWorldView");
    u.projection = at("uProjection");
    u.normalMatrix = at("uNormalMatrix");
    u.lit = at("uLit");
    u.lightOn = at("uLightOn");
    u.lightDirection = at("uLightDirection");
    u.lightDiffuse = at("uLightDiffuse");
    u.lightAmbient = at("uLightAmbient");
    u.ambient = at("uAmbient");
    u.vertexFogMode = at("uVertexFogMode");
    u.rangeFog = at("uRangeFog");
    u.fogStart = at("uFogStart");
    u.fogEnd = at("uFogEnd");
    u.fogDensity = at("uFogDensity");
    u.stageTexture = at("uStageTexture");
    u.texCoordIndex = at("uTexCoordIndex");
    u.colorOp = at("uColorOp");
    u.colorArg1 = at("uColorArg1");
    u.colorArg2 = at("uColorArg2");
    u.alphaOp = at("uAlphaOp");
    u.alphaArg1 = at("uAlphaArg1");
    u.alphaArg2 = at("uAlphaArg2");
    u.fogEnable = at("uFogEnable");
    u.fogColor = at("uFogColor");
    u.alphaTest = at("uAlphaTest");
    u.alphaFunc = at("uAlphaFunc");
    u.alphaRef = at("uAlphaRef");
    u.texture0 = at("uTexture0");
    u.texture1 = at("uTexture1");

    glUseProgram(program_);
    glUniform1i(u.texture0, 0);
    glUniform1i(u.texture1, 1);
    return true;
}

}  // namespace tal::platform::gpu
