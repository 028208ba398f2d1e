#pragma once
// The minimal GL loop the drawing benchmarks compare with: a GL context of
// its own on an off-screen window, its own back buffer, one program that
// draws screen vertices (the lightmap vertex layout: base texture times the
// colour, lit by a second texture) and one vertex buffer the frame uploads.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/renderer/RenderPrimitives.h"
#include "platform/GpuDevice.h"
#include "platform/Window.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tal::bench {

inline bool OpenBenchWindow(tal::platform::Window& window, int width, int height, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return tal::platform::InitVideo(error) && window.Create("bench", width, height, false, error);
}

inline const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform vec2 uTargetSize;
out vec4 vColour;
out vec2 vUv0;
out vec2 vUv1;
void main() {
    float w = 1.0 / aPosition.w;
    gl_Position = vec4((aPosition.xy / uTargetSize * 2.0 - 1.0) * w, (aPosition.z * 2.0 - 1.0) * w, w);
    vColour = aColour;
    vUv0 = aUv0;
    vUv1 = aUv1;
}
)";

// Base x colour, lit as the ground's lightmap lights it; alpha-tested.
inline const char* kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vUv0;
in vec2 vUv1;
out vec4 fragColour;
uniform sampler2D uBase;
uniform sampler2D uLight;
void main() {
    vec4 base = texture(uBase, vUv0) * vColour;
    vec4 light = texture(uLight, vUv1);
    if (base.a < 1.0 / 255.0) discard;
    fragColour = vec4(light.rgb + light.a * base.rgb, base.a);
}
)";

// A program of the two stages; 0 (and nothing left behind) when it does not link.
inline GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint program = glCreateProgram();
    const std::pair<GLenum, const char*> stages[] = {{GL_VERTEX_SHADER, vertexSource},
                                                     {GL_FRAGMENT_SHADER, fragmentSource}};
    for (auto [type, source] : stages) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return program;
    glDeleteProgram(program);
    return 0;
}

// A GL context of its own (made by a device that is otherwise left alone),
// its own back buffer of the same size, one program and one vertex buffer.
class GlLoop {
public:
    GlLoop(int width, int height) : kWidth(width), kHeight(height) {}
    GlLoop(const GlLoop&) = delete;
    GlLoop& operator=(const GlLoop&) = delete;

    bool Init(std::string& error) {
        if (!OpenBenchWindow(window_, kWidth, kHeight, error)) return false;
        device_ = tal::platform::gpu::CreateDevice(window_, kWidth, kHeight, error);
        if (!device_) return false;
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glGenFramebuffers(1, &frame_);
        glBindFramebuffer(GL_FRAMEBUFFER, frame_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        glViewport(0, 0, kWidth, kHeight);
        // The device binds sampler objects of its own to units 0 and 1, which
        // would stand over the filters and wrapping the loop gives its textures.
        glBindSampler(0, 0);
        glBindSampler(1, 0);

        program_ = LinkProgram(kVertexShader, kFragmentShader);
        if (!program_) {
            error = "baseline program does not link";
            return false;
        }
        glUseProgram(program_);
        glUniform2f(glGetUniformLocation(program_, "uTargetSize"), kWidth, kHeight);
        glUniform1i(glGetUniformLocation(program_, "uBase"), 0);
        glUniform1i(glGetUniformLocation(program_, "uLight"), 1);

        glGenVertexArrays(1, &vertexArray_);
        glBindVertexArray(vertexArray_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        const GLsizei stride = sizeof(LightmapVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(16));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(32));

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        return true;
    }

    GLuint Texture(int side, const std::vector<uint32_t>& argb, bool keyed) {
        std::vector<uint32_t> texels(argb);
        // 0xAARRGGBB words are B, G, R, A bytes; a keyed texel is transparent.
        if (keyed)
            for (uint32_t& t : texels) t = (t & 0xFFFFFF) ? t | 0xFF000000 : 0;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textures_.push_back(id);
        return id;
    }

    void Begin(const std::vector<LightmapVertex>& vertices) {
        glClearColor(0.125f, 0.1875f, 0.25f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(LightmapVertex));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    }

    ~GlLoop() {
        if (!device_) return;
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteProgram(program_);
        glDeleteFramebuffers(1, &frame_);
        glDeleteRenderbuffers(1, &depth_);
        glDeleteTextures(1, &colour_);
        device_.reset();
        window_.Destroy();
    }

private:
    const int kWidth, kHeight;
    tal::platform::Window window_;
    std::unique_ptr<tal::platform::gpu::Device> device_;
    GLuint colour_ = 0, depth_ = 0, frame_ = 0, program_ = 0, vertexArray_ = 0, buffer_ = 0;
    std::vector<GLuint> textures_;
};

}  // namespace tal::bench
