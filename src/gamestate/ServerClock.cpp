#include "gamestate/CGameState.h"
#include "platform/Clock.h"

namespace {

// The estimate runs this far behind the raw difference.
constexpr uint32_t kTickLag = 72;
// How far ahead of a reading the estimate may run before it is pulled back.
constexpr uint32_t kDriftAllowance = 144;
constexpr int kDriftReadings = 4;
constexpr size_t kPingSamples = 3;

}  // namespace

void CGameState::SetServerTick(uint32_t tick) {
    m_serverClock.clockBase = tal::platform::TimeGetTime() - tick;
    m_serverClock.driftCounter = 0;
}

uint32_t CGameState::GetServerTick() const { return ServerTickAt(tal::platform::TimeGetTime()); }

uint32_t CGameState::ServerTickAt(uint32_t now) const { return now - m_serverClock.clockBase - kTickLag; }

void CGameState::SyncServerTick(uint32_t tick) {
    const uint32_t now = tal::platform::TimeGetTime();
    const uint32_t d = now - m_serverClock.clockBase;
    if (d < tick) {
        m_serverClock.clockBase = now - tick;
        m_serverClock.driftCounter = 0;
    } else if (d > tick + kDriftAllowance) {
        if (++m_serverClock.driftCounter < kDriftReadings) return;
        // The time spent inside this call is not lost to the estimate.
        m_serverClock.clockBase += kDriftAllowance + (tal::platform::TimeGetTime() - now);
        m_serverClock.driftCounter = 0;
    } else {
        m_serverClock.driftCounter = 0;
    }
}

int CGameState::AddPingSample(uint32_t ms) {
    std::list<uint32_t>& samples = m_pingAndEmotions.pingSamples;
    samples.push_back(ms);
    while (samples.size() > kPingSamples) samples.pop_front();
    uint32_t sum = 0;
    for (uint32_t sample : samples) sum += sample;
    m_serverClock.pingAverage = static_cast<int32_t>(sum / static_cast<uint32_t>(samples.size()));
    return m_serverClock.pingAverage;
}
