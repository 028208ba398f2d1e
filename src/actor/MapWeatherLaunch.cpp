// The weather launches of the map's weather record: they go onto the local
// player, which the actors define.
#include "actor/CPlayer.h"
#include "app/ClientInfo.h"
#include "gamestate/CGameState.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/MapWeather.h"
#include "world/WorldHost.h"

namespace {

constexpr int kSnowEffect = 162;
constexpr int kPetalEffect = 163;
constexpr int kFireworkBurst = 301;
constexpr int kFireworkSpark = 297;
constexpr int kFireworkSparks = 160;
constexpr int kEndingFrames = 300;

CPlayer* LocalPlayer() {
    CWorld* world = tal::CurrentWorld();
    return world ? world->GetPlayer() : nullptr;
}

// A weather effect in its last 300 frames is let run out before another
// starts; before that a new launch takes its place.
bool InLastFrames(const MapWeather& weather) {
    CWorld* world = tal::CurrentWorld();
    CGameObject* effect = world && weather.weatherEffect ? world->FindBySerial(weather.weatherEffect) : nullptr;
    if (!effect) return false;
    tal::EffectHost& host = tal::GetEffectHost();
    return host.GetEffectLifeTime(effect) - host.GetEffectElapsed(effect) <= kEndingFrames;
}

CGameObject* LaunchOnPlayer(MapWeather& weather, int effectId) {
    CPlayer* player = LocalPlayer();
    if (!player) return nullptr;
    weather.effectOwner = player->serial;
    return player->LaunchEffect(effectId);
}

void LaunchKept(MapWeather& weather, int effectId) {
    if (InLastFrames(weather)) return;
    if (CGameObject* effect = LaunchOnPlayer(weather, effectId)) weather.weatherEffect = effect->serial;
}

}  // namespace

void MapWeather::StartSnow() { LaunchKept(*this, kSnowEffect); }

void MapWeather::StartFireworks() {
    LaunchOnPlayer(*this, kFireworkBurst);
    for (int i = 0; i < kFireworkSparks; ++i) LaunchOnPlayer(*this, kFireworkSpark);
}

void MapWeather::SetWeather(int code) {
    if (InLastFrames(*this)) return;
    if (const int id = WeatherEffectId(code)) LaunchKept(*this, id);
}

void MapWeather::ApplyForMap(const std::string& mapName) {
    if (!GetGameState().m_options.mapWeatherEffects) return;
    // Copied: a launch may reach code that reads the table again.
    const auto pairs = GetClientInfo().weather;
    for (const auto& [map, word] : pairs) {
        if (map != mapName) continue;
        if (word == "snow")
            LaunchKept(*this, kSnowEffect);
        else if (word == "sakura")
            LaunchKept(*this, kPetalEffect);
        else if (word == "pokjuk")
            StartFireworks();
    }
}
