// Layers drawn with a pulsing alpha: their table from the data scripts and
// the alpha at a moment.
#include "gamestate/CGameState.h"

#include "foundation/UserNotice.h"
#include "platform/Clock.h"
#include "script/LuaCall.h"
#include "script/ServiceText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLastTransparentItem = 999;

}  // namespace

void CGameState::LoadTransparentItemInfo() {
    for (int i = 1; i <= kLastTransparentItem; ++i) {
        int r0 = 0, r1 = 0, r2 = 0, r3 = 0;
        if (!CallLuaFunction(m_luaMgr.get(), "querytransparentiteminfo", "d>dddd", i, &r0, &r1, &r2, &r3)) {
            char text[260];
            std::snprintf(text, sizeof text, ServiceText(ServiceTextId::kTransparentItemReadFailed), i);
            tal::ErrorMsg(text, 0);
            return;
        }
        if (r0 == 0) return;
        m_transparentItems.items.emplace(r0, TransparentItemInfo{r1, r2, r3});
    }
}

int CGameState::GetPulseAlpha(int id) const { return GetPulseAlpha(id, tal::platform::TimeGetTime()); }

// A triangle wave: the smaller alpha at the start of the period, the larger
// at its half, and back.
int CGameState::GetPulseAlpha(int id, uint32_t now) const {
    auto it = m_transparentItems.items.find(id);
    if (it == m_transparentItems.items.end()) return 255;
    const TransparentItemInfo& e = it->second;
    const int64_t d = std::llabs(int64_t(e.alpha2) - e.alpha1);
    if (d == 0) return e.alpha2;
    const int32_t half = int32_t(float(e.period) * 0.5f);
    // Too short a period has no wave; the layer shows its larger alpha.
    if (half <= 0) return std::clamp(std::max(e.alpha1, e.alpha2), 0, 255);
    uint32_t t = now % uint32_t(e.period);
    if (t > uint32_t(half)) t = uint32_t(e.period) - t;
    const float value = float(t) / float(half) * float(d) + float(std::min(e.alpha1, e.alpha2));
    return int(std::clamp(value, 0.0f, 255.0f));
}
