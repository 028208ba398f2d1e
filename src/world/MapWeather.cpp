/*
 * Steps the map's light factors, works out the ambient tint from them and looks after the running
 * weather effect by its serial.
 */
#include "world/MapWeather.h"

#include "app/ClientInfo.h"
#include "foundation/StringUtils.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

namespace {

// Looks the object up anew on each call; a zero serial, no host and no world all give null.
CGameObject* Find(uint64_t serial) {
    if (!serial) return nullptr;
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    return world ? world->FindBySerial(serial) : nullptr;
}

}  // namespace

void MapWeather::UpdateAmbient() {
    if (darkening == 1) {
        // Blue keeps its value; red and green need about 100 frames to go from 1.0 to 0.5.
        for (int i = 0; i < 2; ++i)
            if (lightFactor[i] > 0.5f) lightFactor[i] -= 0.005f;
    } else {
        for (int i = 0; i < 3; ++i)
            if (lightFactor[i] < 1.0f && lightFactor[i] < lightTarget[i]) lightFactor[i] += 0.005f;
    }
    // An ended effect leaves the world and its owner's list together.
    if (weatherEffect && (!Find(effectOwner) || !Find(weatherEffect))) weatherEffect = 0;
    // An ambient value of 0.4 with a factor of 0.5 gives 1 - 0.6 * 0.5 = 0.7.
    for (int i = 0; i < 3; ++i) AmbientTint[i] = 1.0f - (1.0f - WorldLightColour[i]) * (1.0f - lightFactor[i]);
}

void MapWeather::AddWeatherMap(const std::string& mapName, const std::string& word) {
    std::string map = mapName, weather = word;
    StrLowerMbcs(map);
    StrLowerMbcs(weather);
    GetClientInfo().weather.emplace_back(std::move(map), std::move(weather));
}

void MapWeather::ExtendEffect() {
    CGameObject* effect = Find(weatherEffect);
    if (!effect) return;
    tal::EffectHost& host = tal::GetEffectHost();
    // Lifetime counts from the launch, so 120 elapsed frames give a lifetime of 420.
    host.SetEffectLifeTime(effect, host.GetEffectElapsed(effect) + 300);
}

int MapWeather::WeatherEffectId(int code) {
    // Only the low byte counts: 0x0102 selects 2 and gives 233.
    switch (code & 0xFF) {
        case 0: return 229;
        case 1: return 230;
        case 2: return 233;
        case 3: return 515;
        case 4: return 516;
        case 5: return 592;
        case 7: return 697;
        case 8: return 698;
        case 9: return 945;
        case 10: return 1045;
        case 11: return 1115;
        case 15: return 1145;
        default: return 0;
    }
}
