// The airship routes of the hovered map on the world view: the route's
// lines, the plane flying leg by leg at a fixed speed with a fading trail,
// and a label over each stop.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WarpServiceRoutes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace {

using AirPoint = UITaMapWnd::OverlayPoint;

constexpr const char* kAirTrailTexture = TAL_UI_FOLDER "worldview_interface\\wv_Airf.bmp";
constexpr const char* kAirPlaneTexture = TAL_UI_FOLDER "worldview_interface\\wv_airplen32.bmp";
constexpr float kAirSpeed = 200.0f;  // pixels a second
constexpr float kAirLineHalfWidth = 2.0f;
constexpr float kAirTrailStep = 16.0f;
constexpr float kAirTrailWidth = 16.0f;
constexpr float kAirPlaneSize = 20.0f;
constexpr float kAirTrailOffset = 6.0f;
constexpr uint32_t kAirPlaneColour = 0xFFFFFFFF;
// Trail segments fade in over this distance behind the plane.
constexpr float kAirTrailReach = 100.0f;
constexpr uint32_t kAirTrailFirstColour = 0x33FFFFFF;
constexpr uint32_t kAirTrailAlphaStep = 0x33000000;
// Within the reach lie at most five segments; the cap is a backstop.
constexpr int kAirTrailMaxSegments = 64;

float AirLength(AirPoint a) { return std::sqrt(a.x * a.x + a.y * a.y); }

AirPoint AirCentre(const RoutePoint& r) { return {r.CenterX, r.CenterY}; }

void AirQuad(AirPoint a, AirPoint b, AirPoint c, AirPoint d, CTexture* texture, uint32_t colour) {
    DrawScreenQuad4(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, texture, colour);
}

}  // namespace

void UITaMapWnd::StepAirshipRoute(CFlyingShipRouteInfo& route, float seconds) {
    if (!route.SetHoverMap(HoverMap.get())) return;
    const int legs = static_cast<int>(route.Points.size()) - 1;
    if (legs > 0) {
        route.Active = true;
        if (route.Travelled > route.LegLength) {
            if (route.Leg >= legs - 1) {
                Invalidate();
                route.Leg = 0;
            } else {
                ++route.Leg;
            }
            route.Travelled = 0;
        }
        // Points built anew for a shorter route: start it over.
        if (route.Leg < 0 || route.Leg >= legs) {
            route.Leg = 0;
            route.Travelled = 0;
        }
        if (route.Travelled == 0) {
            const size_t leg = static_cast<size_t>(route.Leg);
            route.LegLength = AirLength(AirCentre(route.Points[leg + 1]) - AirCentre(route.Points[leg]));
        }
        route.Travelled += seconds * kAirSpeed;
        // A leg between two stops at one place is over at once.
        route.LegProgress = route.LegLength > 0.0f ? route.Travelled / route.LegLength : 1.0f;
    }
    route.Draw(this);
}

void UITaMapWnd::DrawAirship(OverlayPoint p0, OverlayPoint p1, float step, float width, CTexture* trailTexture,
                             float size, CTexture* airshipTexture, float fraction, uint32_t colour, float offset) {
    const float length = AirLength(p1 - p0);
    if (!(length > 0.0f) || !std::isfinite(length) || !(step > 0.0f) || !std::isfinite(fraction)) return;
    const AirPoint d = (p1 - p0) * (1.0f / length);
    const AirPoint p{-d.y, d.x};
    // Distances along the leg in double: a plane long overdue lies far
    // beyond the leg's end, where single precision no longer tells the
    // segments apart.
    const double flown = static_cast<double>(length) * fraction;
    const double period = static_cast<double>(step) * 1.5;
    auto along = [&](double distance) {
        return AirPoint{static_cast<float>(p0.x - p.x * offset + d.x * distance),
                        static_cast<float>(p0.y - p.y * offset + d.y * distance)};
    };
    // From the trail's start line: to a point a along it, and to the plane.
    auto fromStart = [&](double a) { return std::sqrt(a * a + static_cast<double>(offset) * offset); };
    auto toPlane = [&](double a) { return fromStart(flown - a); };

    // Segments wholly farther than the reach behind the plane draw nothing:
    // the walk starts at the first one that may be near it.
    double segment = std::max(0.0, std::floor((flown - kAirTrailReach) / period));
    uint32_t trail = kAirTrailFirstColour;
    AirPoint s = along(segment * period), e = along(segment * period + step);
    for (int n = 0; n < kAirTrailMaxSegments && flown > fromStart(segment * period + step); ++n) {
        if (toPlane(segment * period) < kAirTrailReach) {
            AirQuad(s, s + p * width, e, e + p * width, trailTexture, trail);
            trail += kAirTrailAlphaStep;
        }
        segment += 1.0;
        s = along(segment * period);
        e = along(segment * period + step);
    }
    if (!(fraction < 1.0f)) return;
    const AirPoint b = e + p * (width * 0.5f) - d * width;
    AirQuad(b + p * size + d * (2.0f * size), b - p * size + d * (2.0f * size), b + p * size, b - p * size,
            airshipTexture, colour);
}

void CFlyingShipRouteInfo::Draw(UITaMapWnd* window) {
    if (!window || LineBitmap.empty()) return;
    CTexMgr& textures = CTexMgr::GetInstance();
    CTexture* line = textures.GetTexture(LineBitmap.c_str(), 0, 1);
    std::map<std::string, const RoutePoint*> labels;
    for (size_t i = 0; i + 1 < Points.size(); ++i) {
        labels.emplace(Points[i + 1].Name, &Points[i + 1]);
        const AirPoint a = AirCentre(Points[i]), b = AirCentre(Points[i + 1]);
        DrawScreenLine(a.x, a.y, b.x, b.y, kAirLineHalfWidth, line, LineColor);
    }
    // A route of fewer than two stops has no leg to fly.
    if (Points.size() >= 2 && Leg >= 0 && static_cast<size_t>(Leg) + 1 < Points.size()) {
        const size_t leg = static_cast<size_t>(Leg);
        window->DrawAirship(AirCentre(Points[leg]), AirCentre(Points[leg + 1]), kAirTrailStep, kAirTrailWidth,
                            textures.GetTexture(kAirTrailTexture, 0, 1), kAirPlaneSize,
                            textures.GetTexture(kAirPlaneTexture, 0, 1), LegProgress, kAirPlaneColour,
                            kAirTrailOffset);
    }
    for (const auto& [name, point] : labels) window->DrawMapLabel(*point, true);
}
