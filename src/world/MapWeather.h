#pragma once
// The map's weather and light record: the weather effect running on the
// local player and the factors the model and ground drawing multiply in. The
// world description writes the map's colours into it when it loads; the game
// mode sets the weather up with each map and steps the light once per frame.
#include <cstdint>
#include <string>

struct MapWeather {
    // 1 fades the red and green factors down (blindness-like statuses).
    unsigned char darkening = 0;
    // 1: models take the ground's light under them.
    unsigned char GroundLitModels = 1;
    float lightFactor[3] = {1.0f, 1.0f, 1.0f};
    // What the factors recover to: the map's diffuse colour.
    float lightTarget[3] = {1.0f, 1.0f, 1.0f};
    // The map's ambient colour.
    float WorldLightColour[3] = {};
    float AmbientTint[3] = {1.0f, 1.0f, 1.0f};

    void SetDarken() { darkening = 1; }
    void ClearDarken() { darkening = 0; }

    // Once per frame: darkening drags red and green toward 0.5, otherwise
    // every factor climbs back toward its target (never above 1); a weather
    // effect its owner no longer holds is forgotten; then the tint is
    // recomputed.
    void UpdateAmbient();

    // ---- Weather effects -------------------------------------------------------
    // The launches go onto the local player, so ApplyForMap, SetWeather,
    // StartSnow and StartFireworks are built with the actors
    // (actor/MapWeatherLaunch.cpp); the rest needs only the world.
    // The weather words of maps live in the client information's table (the
    // "weather" lines of etcinfo.txt); this appends one pair, lower-cased.
    static void AddWeatherMap(const std::string& mapName, const std::string& word);
    // The weather words of this map: "snow", "sakura" and "pokjuk" (fireworks).
    // Nothing while the weather option is off.
    void ApplyForMap(const std::string& mapName);
    // The map's numbered weather kind (its low byte).
    void SetWeather(int code);
    void StartSnow();
    void StartFireworks();
    // A running weather effect ends 300 frames from now.
    void ExtendEffect();
    // The effect keeps running; it is only no longer ours.
    void ForgetEffect() { weatherEffect = 0; }
    // The effect id of a weather code; 0 for codes that show nothing.
    static int WeatherEffectId(int code);

    // Kept by serial: the player or the effect may be gone by the next frame.
    uint64_t effectOwner = 0;
    uint64_t weatherEffect = 0;

    // The light point for shadows and skinned models: straight up, 1000 away
    // (heights grow downward).
    static void GetSunPosition(float out[3]) {
        out[0] = 0.0f;
        out[1] = -1000.0f;
        out[2] = 0.0f;
    }
};

// The one record of the process.
inline MapWeather& GetMapWeather() {
    static MapWeather weather;
    return weather;
}
