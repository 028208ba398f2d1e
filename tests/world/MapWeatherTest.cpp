#include "world/MapWeather.h"

#include <gtest/gtest.h>

namespace {

// Darkening stops at 0.5 and leaves blue alone; afterwards red and green climb
// back by 0.005 a frame to the map's diffuse colour, never above 1.
TEST(MapWeatherTest, DarkeningAndRecovery) {
    MapWeather w;
    w.WorldLightColour[0] = w.WorldLightColour[1] = w.WorldLightColour[2] = 0.3f;
    w.lightTarget[0] = 0.9f;
    w.lightTarget[1] = 1.2f;
    w.lightTarget[2] = 0.8f;
    w.lightFactor[2] = 0.8f;
    w.SetDarken();
    for (int i = 0; i < 400; ++i) w.UpdateAmbient();
    EXPECT_NEAR(w.lightFactor[0], 0.5f, 0.006f);
    EXPECT_GE(w.lightFactor[0], 0.495f);
    EXPECT_FLOAT_EQ(w.lightFactor[2], 0.8f);
    EXPECT_NEAR(w.AmbientTint[0], 1 - 0.7f * (1 - w.lightFactor[0]), 1e-6f);
    w.ClearDarken();
    w.UpdateAmbient();
    EXPECT_GT(w.lightFactor[0], 0.5f);
    for (int i = 0; i < 400; ++i) w.UpdateAmbient();
    EXPECT_NEAR(w.lightFactor[0], 0.9f, 0.006f);
    EXPECT_NEAR(w.lightFactor[1], 1.0f, 0.006f);
    EXPECT_LE(w.lightFactor[1], 1.005f);
    EXPECT_FLOAT_EQ(w.lightFactor[2], 0.8f);
    EXPECT_NEAR(w.AmbientTint[2], 1 - 0.7f * 0.2f, 1e-6f);
}

}  // namespace
