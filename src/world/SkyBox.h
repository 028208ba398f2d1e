#pragma once
// Sky backdrops drawn around the camera, each followed by a lens flare
// toward the sun: a box of five textured faces, and a dome made from the
// model "skybox.rsm". Nothing draws them in the game's own frames; the
// camera can hold a dome and deletes its model when it goes.
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"
#include "3dlib/renderer/RenderPrimitives.h"

#include <array>
#include <cstdint>
#include <memory>

class C3dActor;

class LensFlare {
public:
    static constexpr int kElements = 12;
    // Half the side of an element's square in pixels, per unit of size.
    static constexpr float kHalfSide = 290.0f;

    struct Element {
        int32_t texture = 0;
        float axisPosition = 0.0f;
        float size = 0.0f;
        float red = 0.0f, green = 0.0f, blue = 0.0f;
        Vector3 position;
        float computedSize = 0.0f;
    };

    // All zero, then the twelve defaults.
    void Reset();
    void SetDefaults();
    // The elements along the line from the eye through the sun.
    void Place(const Vector3& eye, const Vector3& target);
    void Render(const Matrix& view, const Vector3& eye, const Vector3& target);

    std::array<Element, kElements> elements{};
    Vector3 sun;
    std::array<uint32_t, kElements> colours{};
    // The squares queued this frame (they stay until the renderer drew them).
    std::array<RPQuad, kElements> quads;
    int queued = 0;
};

class SkyBox {
public:
    SkyBox();

    // Turns the box by 0.1 degree, draws the faces the camera sees, the
    // haze band and the flare.
    void Render(const Matrix& view, const Vector3& centre, float yaw, float pitch, const Vector3& eye,
                const Vector3& target);

    std::array<Vector3, 8> corners;
    std::array<Vector3, 2> haze;
    float rotation = 0.0f;
    LensFlare flare;
    // A face cut at the near plane (the box surrounds the camera, so its
    // sides always reach behind it) as a triangle list.
    struct Face {
        RPFace rp;
        std::array<TLVertex, 12> vertices{};
    };
    // The faces queued this frame, in the order back, front, left or right, top.
    std::array<Face, 4> faces;
    std::array<const char*, 4> faceTextures{};
    int facesQueued = 0;
    RPQuad hazeQuad;
};

class SkyDome {
public:
    SkyDome();
    ~SkyDome();
    SkyDome(const SkyDome&) = delete;
    SkyDome& operator=(const SkyDome&) = delete;

    void Release();
    void Render(const Matrix& view, const Vector3& centre, float yaw, const Vector3& eye, const Vector3& target);

    std::unique_ptr<C3dActor> actor;
    int32_t flag = 0;
    LensFlare flare;
    RPQuad hazeQuad;
};

// The haze band between two projected points: clear on top, white below.
void MakeHazeQuad(RPQuad& quad, const float p0[4], const float p1[4]);
