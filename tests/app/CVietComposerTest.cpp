// TELEX and VNI key sequences through the Vietnamese composer.
#include "app/CVietComposer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    int mode;  // 0 VNI, 1 TELEX
    std::string keys;
    int index;      // the letter index after the keys (-1: back to idle)
    std::string out;  // the last output
};

TEST(VietComposer, SequencesGiveTheirLetters) {
    const Case cases[] = {
        {1, "aas", 6, "\xE2\xEC"},        // a with circumflex and acute
        {1, "ass", -1, "s"},              // the second s undoes the tone
        {1, "uw", 65, "\xFD"},            // u with horn
        {1, "yw", -1, "w"},               // not applicable: resets
        {1, "dd", 73, "\xF0"},            // d with stroke
        {1, "ds", -1, "s"},               // no tone on d
        {1, "Aa", 11, "\xC2"},            // upper case base key
        {1, "aw", 17, "\xE3"},            // breve
        {1, "aaw", 17, "\xE3"},           // a doubling undone by w
        {1, "oj", 40, "o\xF2"},           // dot below
        {0, "o7", 53, "\xF5"},            // o with horn
        {0, "o61", 42, "\xF4\xEC"},       // o circumflex acute
        {0, "d9", 73, "\xF0"},
        {0, "a8", 17, "\xE3"},
        {0, "a11", -1, "1"},              // the same modifier twice undoes
        {0, "e7", -1, "7"},               // no horn on e
    };
    for (const Case& c : cases) {
        CVietComposer composer;
        composer.SetMode(c.mode);
        std::string out;
        bool first = false;
        for (char k : c.keys)
            if (composer.IsComposeKey(k)) composer.ProcessKey(k, out, first);
        if (c.index < 0) {
            EXPECT_EQ(composer.State(), CVietComposer::kIdle) << c.keys;
        } else {
            EXPECT_EQ(composer.State(), CVietComposer::kComposing) << c.keys;
            EXPECT_EQ(composer.Index(), c.index) << c.keys;
        }
        EXPECT_EQ(out, c.out) << c.keys;
    }
}

TEST(VietComposer, ModesAndTheTargetMessages) {
    CVietComposer composer;
    EXPECT_FALSE(composer.IsComposeKey('a')) << "no mode, no composing";
    composer.SetMode(1);
    composer.SetMode(5);
    EXPECT_FALSE(composer.IsComposeKey('a')) << "an unknown kind leaves no mode";

    composer.SetMode(1);
    std::vector<std::pair<uintptr_t, intptr_t>> sent;
    auto sink = [](void* context, uint32_t message, uintptr_t w, intptr_t l) {
        EXPECT_EQ(message, 0x464u);
        static_cast<std::vector<std::pair<uintptr_t, intptr_t>>*>(context)->push_back({w, l});
    };
    CVietInputTarget target(composer, sink, &sent);
    EXPECT_TRUE(target.OnKey('a', true));
    EXPECT_TRUE(target.OnKey('s', true));  // replaces 'a' (one byte) by a + acute (two)
    const std::vector<std::pair<uintptr_t, intptr_t>> expect = {{'a', 1}, {8, 1}, {'a', 1}, {0xEC, 1}};
    EXPECT_EQ(sent, expect);
    EXPECT_FALSE(target.OnKey('k', true)) << "a key that composes nothing goes on";

    target.OnKey(17, true);
    target.OnKey(18, true);
    target.OnKey(18, false);
    EXPECT_FALSE(target.Enabled()) << "Ctrl+Alt toggles";
}

}  // namespace
