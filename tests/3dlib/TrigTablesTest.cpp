/*
 * Checks sine, cosine and radian lookups by whole degrees, and float versions of square root, sine
 * and cosine. InitTrigTables must run before the first lookup, so the suite calls it once for all
 * its tests. Angles from -360 to 360 are looked up as they are; beyond that they are first reduced
 * to a remainder that keeps the sign.
 */
#include "3dlib/TrigTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

class TrigTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitTrigTables(); }
};

// The table's radian value: degrees / 180 x 3.141592 in single precision.
float TableRadian(int degrees) { return static_cast<float>(degrees) / 180.0f * 3.141592f; }

TEST_F(TrigTables, KnownValues) {
    struct Case {
        int degrees;
        float sine, cosine;
    };
    const Case cases[] = {
        {0, 0.0f, 1.0f},          {30, 0.5f, 0.8660254f},   {45, 0.7071068f, 0.7071068f},
        {60, 0.8660254f, 0.5f},   {90, 1.0f, 0.0f},         {180, 0.0f, -1.0f},
        {270, -1.0f, 0.0f},       {-30, -0.5f, 0.8660254f}, {-90, -1.0f, 0.0f},
        {400, 0.6427876f, 0.7660444f}, {-400, -0.6427876f, 0.7660444f}, {720, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The table's pi is 3.141592, so sines and cosines that should be zero come out near 1e-6;
        // the margin covers that.
        EXPECT_NEAR(GetSin(c.degrees), c.sine, 2e-6f);
        EXPECT_NEAR(GetCos(c.degrees), c.cosine, 2e-6f);
    }
}

TEST_F(TrigTables, TableEntriesAreTheSinglePrecisionAngle) {
    for (int d = 0; d <= 360; ++d) {
        SCOPED_TRACE(d);
        float r = TableRadian(d);
        EXPECT_EQ(GetRadian(d), r);
        // The sine is taken in higher precision and rounded to float once, so equality can be
        // demanded.
        EXPECT_EQ(GetSin(d), static_cast<float>(std::sin(static_cast<long double>(r))));
        EXPECT_EQ(GetCos(d), static_cast<float>(std::cos(static_cast<long double>(r))));
    }
    EXPECT_EQ(GetRadian(180), 3.141592f);
    // Plain equality would accept minus zero.
    EXPECT_FALSE(std::signbit(GetSin(0)));
    EXPECT_FALSE(std::signbit(GetRadian(0)));
}

TEST_F(TrigTables, NegativeAnglesAreExactNegations) {
    for (int d = 1; d <= 360; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(GetSin(-d), -GetSin(d));
        EXPECT_EQ(GetCos(-d), GetCos(d));
        EXPECT_EQ(GetRadian(-d), -GetRadian(d));
    }
    EXPECT_EQ(GetRadian(-90), -1.570796f);
    EXPECT_NEAR(GetRadian(-90), -1.5707960f, 1e-7f);
}

TEST_F(TrigTables, WholeTurnsBeyond360KeepTheSign) {
    struct Case {
        int degrees, reduced;
    };
    // The remainder takes the sign of the angle: INT_MAX gives 127 and INT_MIN gives -128. INT_MIN
    // has no positive counterpart, so it must be reduced before its sign is changed.
    const Case cases[] = {
        {361, 1},   {400, 40},   {719, 359}, {720, 0},     {-361, -1},
        {-400, -40}, {-720, 0}, {3630, 30}, {-3630, -30}, {INT_MAX, INT_MAX % 360},
        {INT_MIN, INT_MIN % 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(GetSin(c.degrees), GetSin(c.reduced));
        EXPECT_EQ(GetCos(c.degrees), GetCos(c.reduced));
        EXPECT_EQ(GetRadian(c.degrees), GetRadian(c.reduced));
    }
    EXPECT_EQ(GetSin(-400), -GetSin(40));
}

TEST_F(TrigTables, FullTurnIsNotReducedAndNotExactlyZero) {
    // 360 has an entry of its own, slightly off zero, whereas 720 is reduced to 0 and gives
    // exactly zero.
    float s360 = GetSin(360);
    EXPECT_NE(s360, 0.0f);
    EXPECT_NEAR(s360, 0.0f, 1e-5f);
    EXPECT_EQ(s360, static_cast<float>(std::sin(static_cast<long double>(TableRadian(360)))));
    EXPECT_EQ(GetSin(-360), -s360);
    EXPECT_EQ(GetRadian(360), TableRadian(360));
    EXPECT_EQ(GetRadian(-360), -TableRadian(360));
}

TEST(FloatIntrinsics, RoundExtendedPrecisionResults) {
    EXPECT_EQ(FloatSqrt(2.0f), std::sqrt(2.0f));
    EXPECT_EQ(FloatSqrt(16.0f), 4.0f);
    // A negative input gives NaN and is not clamped to zero.
    EXPECT_TRUE(std::isnan(FloatSqrt(-1.0f)));
    EXPECT_NEAR(FloatSin(3.14159265f / 6.0f), 0.5f, 1e-7f);
    EXPECT_NEAR(FloatCos(3.14159265f / 3.0f), 0.5f, 1e-7f);
    EXPECT_EQ(FloatSin(0.0f), 0.0f);
    EXPECT_EQ(FloatCos(0.0f), 1.0f);
}

}  // namespace
