#pragma once
// The map's light record: the factors the model and ground drawing multiply
// in. The world description writes the map's colours into it when it loads;
// the game mode steps it once per frame. The weather effects of a map live in
// the world, above the layers that load the description.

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
    // every factor climbs back toward its target (never above 1), then the
    // tint is recomputed.
    void UpdateAmbient() {
        if (darkening == 1) {
            for (int i = 0; i < 2; ++i)
                if (lightFactor[i] > 0.5f) lightFactor[i] -= 0.005f;
        } else {
            for (int i = 0; i < 3; ++i)
                if (lightFactor[i] < 1.0f && lightFactor[i] < lightTarget[i]) lightFactor[i] += 0.005f;
        }
        for (int i = 0; i < 3; ++i) AmbientTint[i] = 1.0f - (1.0f - WorldLightColour[i]) * (1.0f - lightFactor[i]);
    }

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
