/*
 * Draws the sky behind the scene in two forms, a turning box of textured faces and a model used as
 * a dome, each followed by a haze band and a lens flare. Box corners are moved to camera space,
 * clipped at the near plane and only then projected, while haze and flare points are projected
 * straight into screen quads. The primitives handed to the renderer are members, not locals, so
 * they outlast the call. Both sky Render methods place the flare before drawing it, since
 * LensFlare::Render reads the positions and sizes that Place computes.
 */
#include "world/SkyBox.h"

#include "3dlib/C3dModelRes.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "resource/CResMgr.h"
#include "world/C3dActor.h"
#include "world/MapWeather.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kRadians = 3.141592f / 180.0f;

// (texture, axis position, size, red, green, blue)
constexpr float kFlareDefaults[LensFlare::kElements][6] = {
    {2, 181.8f, 0.45f, 0, 0, 1},   {1, 98.1f, 0.3f, 0, 1, 0},     {1, 95.4f, 0.67f, 1, 0, 0},
    {1, 92.7f, 0.06f, 0.6f, 0, 0}, {3, 90.0f, 0.15f, 0.4f, 0, 0}, {1, 4.5f, 0.7f, 0.3f, 0, 0},
    {3, 1.8f, 0.07f, 0.3f, 0, 0},  {0, 0.0f, 0.06f, 0.3f, 0, 0},  {4, -2.25f, 0.15f, 0.5f, 0, 0},
    {4, -3.6f, 0.03f, 0.6f, 0, 0}, {4, -5.4f, 0.06f, 0.4f, 0, 0}, {4, -90.0f, 0.04f, 0.2f, 0, 0},
};

CTexture* Texture(const char* name) { return CTexMgr::GetInstance().GetTexture(name, 0, 0); }

void SetUvs(RPQuad& quad) {
    // Same corner order as the quads built below: upper left, upper right, lower left, lower
    // right.
    static constexpr float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        quad.quadVertices[i].tu = uv[i][0];
        quad.quadVertices[i].tv = uv[i][1];
    }
}

// A screen quad (strip order) at one depth with full texture coordinates.
void SetScreenQuad(RPQuad& quad, const float xy[4][2], float z, float rhw, const std::array<uint32_t, 4>& colours) {
    for (int v = 0; v < 4; ++v) {
        TLVertex& vertex = quad.quadVertices[v];
        vertex.x = xy[v][0];
        vertex.y = xy[v][1];
        vertex.z = z;
        vertex.rhw = rhw;
        vertex.diffuse = colours[static_cast<size_t>(v)];
        vertex.specular = 0xFF000000u;
    }
    SetUvs(quad);
}

// The translation to the centre after a turn about Y, then the view.
Matrix PlacedView(float yawDegrees, const Vector3& centre, const Matrix& view) {
    Matrix m;
    // The turn comes before the translation so that the object spins about its own centre; the
    // other order would swing it around the world origin.
    m.MakeYRotation(yawDegrees * kRadians);
    m.AppendTranslation(centre);
    m.Multiply(m, view);
    return m;
}

// The box's corners lie farther than the far plane (1,500): its vertices
// keep their perspective but their depth stays inside the range, so that
// the sky is drawn behind the scene instead of not at all.
constexpr float kSkyDepth = 0.99f;

void KeepInDepthRange(TLVertex& v) {
    // Written as a negated comparison so that a depth that is not a number is replaced too.
    if (!(v.z < kSkyDepth)) v.z = kSkyDepth;
}

void ProjectTo(const Vector3& p, const Matrix& m, float out[4]) {
    const float in[3] = {p.x, p.y, p.z};
    // This call supplies the screen x and y and the fourth value, used later as rhw; the second
    // projection is needed only for the depth, which is limited before it is stored.
    g_renderer->ProjectPoint(in, m, &out[0], &out[1], &out[3]);
    TLVertex v;
    g_renderer->ProjectVertex(in, m, &v);
    KeepInDepthRange(v);
    out[2] = v.z;
}

// A point in camera space with its texture coordinates.
struct ClipPoint {
    Vector3 p;
    float u = 0.0f, v = 0.0f;
};

// The nearest depth the box is drawn at.
constexpr float kNearDepth = 10.0f;

// The polygon's part in front of the near plane, projected, as a fan of
// triangles (at most 4 for the 6 points a quad can become); the count of
// vertices written.
int ClipToTriangles(const ClipPoint (&in)[4], TLVertex* out) {
    // Each of the four edges adds at most two points, so eight places are enough.
    ClipPoint kept[8];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const ClipPoint& a = in[i];
        const ClipPoint& b = in[(i + 1) % 4];
        const bool aIn = a.p.z >= kNearDepth, bIn = b.p.z >= kNearDepth;
        if (aIn) kept[count++] = a;
        if (aIn != bIn) {
            // The ends lie on different sides of the plane, so the divisor is not zero. Depths 4
            // and 34 give t = 6 / 30 = 0.2, and the texture coordinates are cut at the same
            // fraction.
            const float t = (kNearDepth - a.p.z) / (b.p.z - a.p.z);
            kept[count++] = {a.p + (b.p - a.p) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
        }
    }
    // Fewer than three points enclose no area; out is then left untouched.
    if (count < 3) return 0;
    TLVertex projected[8];
    for (int i = 0; i < count; ++i) {
        const float p[3] = {kept[i].p.x, kept[i].p.y, kept[i].p.z};
        // The points are already in camera space, hence the identity matrix.
        g_renderer->ProjectVertex(p, kIdentityMatrix, &projected[i]);
        KeepInDepthRange(projected[i]);
        projected[i].diffuse = 0xFFFFFFFFu;
        projected[i].specular = 0xFF000000u;
        projected[i].tu = kept[i].u;
        projected[i].tv = kept[i].v;
    }
    int written = 0;
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, nine vertices in all, so out needs
    // room for three vertices per triangle.
    for (int i = 1; i + 1 < count; ++i) {
        out[written++] = projected[0];
        out[written++] = projected[i];
        out[written++] = projected[i + 1];
    }
    return written;
}

}  // namespace

// ---- Lens flare ---------------------------------------------------------------------------

void LensFlare::Reset() {
    elements = {};
    sun = {0, 0, 0};
    colours = {};
}

void LensFlare::SetDefaults() {
    for (int i = 0; i < kElements; ++i) {
        const float* d = kFlareDefaults[i];
        Element& e = elements[static_cast<size_t>(i)];
        e.texture = static_cast<int32_t>(d[0]);
        e.axisPosition = d[1];
        e.size = d[2];
        e.red = d[3];
        e.green = d[4];
        e.blue = d[5];
        // Packed as alpha, red, green, blue with full alpha: a red of 0.6 becomes 153, giving
        // 0xFF990000.
        colours[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(e.red * 255.0f) << 16 |
                                          static_cast<uint32_t>(e.green * 255.0f) << 8 |
                                          static_cast<uint32_t>(e.blue * 255.0f);
    }
}

void LensFlare::Place(const Vector3& eye, const Vector3& target) {
    float light[3];
    MapWeather::GetSunPosition(light);
    // The light follows the eye in x and z but keeps its fixed height, so it stays straight above
    // the viewer.
    sun = Vector3{light[0] + eye.x, light[1], light[2] + eye.z};
    const Vector3 d = UnitOrZero(target - eye);
    const Vector3 s = UnitOrZero(sun - target);
    const Vector3 start = eye + d * 1.01f;
    // Equals the root of 2 * (d.x * d.x + d.y * d.y) for the unit view direction: 0 when looking
    // straight along z, about 1.414 when d has no z part.
    const float k = std::sqrt((d.x - d.y) * (d.x - d.y) + (d.x + d.y) * (d.x + d.y));
    for (Element& e : elements) {
        // Elements sit on a line through a point just ahead of the eye; those with a negative axis
        // position lie on the side away from the sun.
        e.position = start + s * e.axisPosition;
        e.computedSize = e.size * k;
    }
}

void LensFlare::Render(const Matrix& view, const Vector3& eye, const Vector3& target) {
    // Cleared before the renderer test, so the count is 0 when nothing can be drawn.
    queued = 0;
    if (!g_renderer) return;
    const Vector3 d = UnitOrZero(target - eye);
    for (int i = 0; i < kElements; ++i) {
        const Element& e = elements[static_cast<size_t>(i)];
        if (!(Dot(d, UnitOrZero(e.position)) < 0.0f)) continue;
        char name[64];
        std::snprintf(name, sizeof name, "effect\\flare%d.bmp", e.texture);
        float p[4];
        ProjectTo(e.position, view, p);
        const float half = kHalfSide * e.computedSize;
        RPQuad& quad = quads[static_cast<size_t>(queued++)];
        const float xy[4][2] = {{p[0] - half, p[1] - half}, {p[0] + half, p[1] - half},
                                {p[0] - half, p[1] + half}, {p[0] + half, p[1] + half}};
        // Colours go by element number but quads by the number queued, because a skipped element
        // leaves no gap in quads.
        const uint32_t colour = colours[static_cast<size_t>(i)];
        SetScreenQuad(quad, xy, p[2], p[3], {colour, colour, colour, colour});
        quad.texture = Texture(name);
        quad.srcBlend = 2;
        quad.destBlend = 2;
        g_renderer->AddRP(&quad, 5);
    }
}

// ---- Haze -----------------------------------------------------------------------------------

void MakeHazeQuad(RPQuad& quad, const float p0[4], const float p1[4]) {
    // The two points are opposite corners of an upright rectangle; all four vertices share the
    // depth and rhw of p0.
    const float xy[4][2] = {{p0[0], p0[1]}, {p1[0], p0[1]}, {p0[0], p1[1]}, {p1[0], p1[1]}};
    // White throughout, with alpha running from 0 along the edge at p0 to full along the edge at
    // p1.
    SetScreenQuad(quad, xy, p0[2], p0[3], {0x00FFFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
    quad.texture = nullptr;
    quad.srcBlend = 5;
    quad.destBlend = 6;
}

// The haze band between two points turned with the camera's yaw about the centre.
static void QueueHaze(RPQuad& quad, const Vector3& a, const Vector3& b, float yaw, const Vector3& centre,
               const Matrix& view) {
    // The renderer is used without a test here, so callers must have checked it.
    const Matrix hazeView = PlacedView(yaw, centre, view);
    float p0[4], p1[4];
    ProjectTo(a, hazeView, p0);
    ProjectTo(b, hazeView, p1);
    MakeHazeQuad(quad, p0, p1);
    g_renderer->AddRP(&quad, 5);
}

// ---- Sky box ----------------------------------------------------------------------------------

SkyBox::SkyBox() {
    // The face calls in Render rely on this order: 0 to 3 have positive z and 4 to 7 negative,
    // each four starting with the upper pair, and negative x comes first in each pair.
    corners = {Vector3{-1250, -450, 1250}, {1250, -450, 1250}, {-1250, 650, 1250}, {1250, 650, 1250},
               {-1250, -450, -1250},       {1250, -450, -1250}, {-1250, 650, -1250}, {1250, 650, -1250}};
    haze = {Vector3{-1250, -350, 1240}, {1250, 100, 1250}};
    flare.Reset();
    flare.SetDefaults();
}

void SkyBox::Render(const Matrix& view, const Vector3& centre, float yaw, float pitch, const Vector3& eye,
                    const Vector3& target) {
    facesQueued = 0;
    // Advances per call, not by elapsed time: a full turn takes 3,600 calls.
    rotation += 0.1f;
    if (g_renderer) {
        const Matrix boxView = PlacedView(rotation, centre, view);
        auto face = [&](int a, int b, int c, int d, const char* texture) {
            faceTextures[static_cast<size_t>(facesQueued)] = texture;
            // At most three faces are taken per call: back or front, left or right, and the top.
            Face& out = faces[static_cast<size_t>(facesQueued++)];
            // The corners in ring order with their texture coordinates.
            const int ring[4] = {a, b, d, c};
            // The ring goes a, b, d, c so that neighbouring points share an edge, as
            // ClipToTriangles joins each point to the next; these coordinates follow the same
            // order.
            static constexpr float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            ClipPoint in[4];
            for (int v = 0; v < 4; ++v)
                in[v] = {boxView.TransformPoint(corners[static_cast<size_t>(ring[v])]), uv[v][0], uv[v][1]};
            out.rp.vertices = out.vertices.data();
            out.rp.vertexCount = ClipToTriangles(in, out.vertices.data());
            out.rp.texture = Texture(texture);
            out.rp.primitiveType = 4;
            // A face wholly behind the near plane keeps its slot in faces but is not queued.
            if (out.rp.vertexCount > 0) g_renderer->AddRP(&out.rp, 3);
        };
        // The camera's yaw as seen from the turned box. Yaw 10 with rotation 50 gives -40, then
        // 320, which selects the back and left faces.
        float relative = std::fmod(yaw - rotation, 360.0f);
        if (relative < 0.0f) relative += 360.0f;
        if (relative > 270.0f || relative < 90.0f) face(0, 1, 2, 3, "effect\\skybox_back.bmp");
        if (relative >= 90.0f && relative < 270.0f) face(5, 4, 7, 6, "effect\\skybox_front.bmp");
        if (relative >= 180.0f)
            face(4, 0, 6, 2, "effect\\skybox_left.bmp");
        else
            face(1, 5, 3, 7, "effect\\skybox_right.bmp");
        if (pitch > -11.0f) face(4, 5, 0, 1, "effect\\skybox_top.bmp");

        // Its fade needs its own blend factors, which the additive list
        // would ignore (a solid white band).
        QueueHaze(hazeQuad, haze[0], haze[1], yaw, centre, view);
    }
    // Subtracting a full turn, instead of setting 0, keeps the part beyond 360 so the box does not
    // jump.
    if (rotation >= 360.0f) rotation -= 360.0f;
    flare.Place(eye, target);
    flare.Render(view, eye, target);
}

// ---- Sky dome ----------------------------------------------------------------------------------

SkyDome::SkyDome() {
    // The cast gives null for a missing resource or one of another type.
    const auto* model = dynamic_cast<const C3dModelRes*>(CResMgr::GetInstance().GetByName("skybox.rsm"));
    actor = MakeC3dActor(model);
    // Without an actor the dome is left out, but Render still draws the haze and the flare.
    if (actor) {
        actor->SetScale({30, 30, 30});
        actor->SetRotation({0, 0, 0});
        actor->SetAnimSpeed(0.1f);
        actor->Init(model);
        actor->ApplyLighting({0, 1, 0}, {1, 1, 1}, {1, 1, 1});
        actor->SetAnimTime(0.0);
    }
    flare.Reset();
    flare.SetDefaults();
}

SkyDome::~SkyDome() { Release(); }

// May be called before destruction and more than once; Render tests the actor each time.
void SkyDome::Release() { actor.reset(); }

void SkyDome::Render(const Matrix& view, const Vector3& centre, float yaw, const Vector3& eye,
                     const Vector3& target) {
    if (actor) {
        // Heights grow downward, so the model's origin sits 1200 units below the centre.
        actor->SetPosition({centre.x, centre.y + 1200.0f, centre.z});
        actor->Animate();
        actor->Render(view, true);
    }
    if (g_renderer) {
        // The band's first edge lies 100 units lower than the one the box uses.
        QueueHaze(hazeQuad, {-1250, -250, 1240}, {1250, 100, 1250}, yaw, centre, view);
    }
    flare.Place(eye, target);
    flare.Render(view, eye, target);
}
