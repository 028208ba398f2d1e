/*
 * Collects screen quads on the CPU and times how long plain GL takes to draw them. A caller fills
 * a ScreenQuadLoop, usually through AddTile, and hands it to RunScreenQuadLoop, which opens a
 * window, builds the target, program and textures once, and then repeats the same frame. Vertices
 * and texture sizes are parallel lists: quad i owns vertices 6i to 6i+5 and texture i, so both
 * must grow together.
 */
#pragma once
// The minimal GL loop of textured screen quads that the window benchmarks
// compare with: each quad is two triangles (six vertices) drawn with a
// texture of its own, of the size the client's quad had, blended over a
// back buffer of the loop's own.
#include "GlLoop.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tal::bench {

// Twenty bytes with no padding: position at 0, colour at 8, texture coordinates at 12. The
// attribute pointers in RunScreenQuadLoop repeat these offsets as literals, so a change here must
// be made there too.
struct ScreenVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

struct ScreenQuadLoop {
    // Six vertices per quad, in drawing order.
    std::vector<ScreenVertex> vertices;
    // One texture size per quad.
    std::vector<std::pair<int, int>> textureSizes;
    GLint filter = GL_NEAREST;

    // A w x h piece of the screen at (x, y) showing the top-left w x h of a
    // texture of the given size: two triangles, untinted.
    void AddTile(int x, int y, int w, int h, int textureW, int textureH) {
        const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
        const float x1 = x0 + static_cast<float>(w), y1 = y0 + static_cast<float>(h);
        // The texture may be larger than the tile: a 200-pixel width in a 256-pixel texture ends
        // at u = 0.78125. The texture sizes must not be zero.
        const float u1 = static_cast<float>(w) / static_cast<float>(textureW);
        const float v1 = static_cast<float>(h) / static_cast<float>(textureH);
        // Both triangles share the diagonal from top right to bottom left, so those two corners
        // appear twice.
        for (const ScreenVertex& v : {ScreenVertex{x0, y0, 0xFFFFFFFF, 0, 0}, ScreenVertex{x1, y0, 0xFFFFFFFF, u1, 0},
                                      ScreenVertex{x0, y1, 0xFFFFFFFF, 0, v1}, ScreenVertex{x0, y1, 0xFFFFFFFF, 0, v1},
                                      ScreenVertex{x1, y0, 0xFFFFFFFF, u1, 0}, ScreenVertex{x1, y1, 0xFFFFFFFF, u1, v1}})
            vertices.push_back(v);
        textureSizes.emplace_back(textureW, textureH);
    }
};

// Maps pixels with y pointing down to clip space with y pointing up: on a 1024 x 768 target, (0,
// 0) becomes (-1, 1) and (512, 384) becomes (0, 0).
inline const char* kScreenQuadVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform vec2 uTargetSize;
out vec4 vColour;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPosition / uTargetSize * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);
    vColour = aColour;
    vUv = aUv;
}
)";

inline const char* kScreenQuadFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uTexture;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
)";

// Times the loop's frames: clear, upload the vertices, one draw per quad, finish.
inline void RunScreenQuadLoop(benchmark::State& state, int width, int height, const ScreenQuadLoop& loop) {
    tal::platform::Window window;
    std::string error;
    if (!OpenBenchWindow(window, width, height, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<tal::platform::gpu::Device> device = tal::platform::gpu::CreateDevice(window, width, height, error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    GLuint frame = 0, colour = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &frame);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glViewport(0, 0, width, height);
    GLuint program = LinkProgram(kScreenQuadVertexShader, kScreenQuadFragmentShader);
    if (!program) {
        state.SkipWithError("baseline program does not link");
        return;
    }
    glUseProgram(program);
    // Uniforms are set on the program in use, so this has to follow glUseProgram.
    glUniform2f(glGetUniformLocation(program, "uTargetSize"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer is
    // bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    // GL_BGRA reads the colour's bytes as blue, green, red, alpha, which is how a 0xAARRGGBB
    // integer lies in little-endian memory. This order requires unsigned bytes and normalization.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ScreenVertex), reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex), reinterpret_cast<const void*>(12));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<GLuint> textures(loop.textureSizes.size());
    glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (size_t i = 0; i < textures.size(); ++i) {
        const auto [tw, th] = loop.textureSizes[i];
        // In this format the top bit is alpha; it is set here, so an untinted quad fully covers
        // what lies under it although blending is on.
        std::vector<uint16_t> texels(static_cast<size_t>(tw) * static_cast<size_t>(th), 0xFC1F);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, tw, th, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, texels.data());
        // Only level 0 is uploaded, and this tells GL that no further levels are to be expected.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, loop.filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, loop.filter);
    }
    const auto bytes = static_cast<GLsizeiptr>(loop.vertices.size() * sizeof(ScreenVertex));
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Allocating the store anew with null lets the driver drop the old contents instead of
        // waiting for draws that still use them.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, loop.vertices.data());
        for (size_t i = 0; i < textures.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, textures[i]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), 6);
        }
        // Waits for the GPU, so an iteration includes the drawing and not just the queueing of
        // commands.
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(textures.size());
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteFramebuffers(1, &frame);
    glDeleteTextures(1, &colour);
    // The device is released by hand because, as a local, it would otherwise outlive the window
    // destroyed on the next line.
    device.reset();
    window.Destroy();
}

}  // namespace tal::bench
