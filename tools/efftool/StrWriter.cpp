/*
 * Writes effect animations as bytes and builds the sample and player-case animations. BuildStr
 * puts out the header, then per layer its textures followed by its keys, with a count ahead of
 * each list. The case builders start from SquareKey keys and change just the fields their case is
 * about, and StrFixtureCases collects the results under file names.
 */
#include "StrWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {

std::vector<uint8_t> BuildStr(const StrFile& str) {
    ByteWriter w;
    w.Raw(str.signature, 4);
    w.I32(str.version);
    w.I32(str.framesPerSecond);
    w.I32(str.frameCount);
    w.I32(static_cast<int32_t>(str.layers.size()));
    // Completes the header: 4 signature bytes, four 4-byte numbers and these 16 make 36.
    w.Zeros(16);
    for (const StrLayerFile& layer : str.layers) {
        w.I32(static_cast<int32_t>(layer.textures.size()));
        for (const std::string& name : layer.textures) w.FixedString(name, 128);
        w.I32(static_cast<int32_t>(layer.keys.size()));
        // The order of these writes is the file layout: 31 fields of 4 bytes make the 124-byte
        // key. Adding, dropping or moving one shifts all that follows.
        for (const StrKey& k : layer.keys) {
            w.I32(k.frame);
            w.I32(k.type);
            w.F32(k.x);
            w.F32(k.y);
            for (float v : k.uv) w.F32(v);
            for (float v : k.uv2) w.F32(v);
            for (float v : k.xOffsets) w.F32(v);
            for (float v : k.yOffsets) w.F32(v);
            w.F32(k.textureIndex);
            w.I32(k.animationMode);
            w.F32(k.animationStep);
            w.F32(k.rotation);
            for (float v : k.colour) w.F32(v);
            w.I32(k.srcBlend);
            w.I32(k.destBlend);
            w.I32(k.stageMode);
        }
    }
    return w.Bytes();
}

StrFile SampleStr() {
    StrFile str;
    str.frameCount = 30;
    str.framesPerSecond = 40;
    // Layer 0 stays empty, which covers a layer with both counts 0.
    str.layers.resize(2);
    StrLayerFile& layer = str.layers[1];
    layer.textures = {"fire", "spark.tga", "ring.bmp"};
    StrKey first;
    first.x = 320;
    first.y = 240;
    for (int i = 0; i < 4; ++i) {
        // i % 3 is 0 for corners 0 and 3, so these get -16 and corners 1 and 2 get 16. With the y
        // line below this gives the same square as SquareKey.
        first.xOffsets[i] = i % 3 ? 16.0f : -16.0f;
        first.yOffsets[i] = i < 2 ? -16.0f : 16.0f;
    }
    // Sets fields away from their defaults, so that a value read from the wrong place shows up.
    StrKey second;
    second.frame = 10;
    second.type = 1;
    second.x = 2.5f;
    second.textureIndex = 1;
    second.animationMode = 3;
    second.animationStep = 0.5f;
    second.rotation = 256;
    second.colour[3] = -8;
    second.srcBlend = 2;
    second.destBlend = 6;
    second.stageMode = 1;
    layer.keys = {first, second};
    return str;
}

// Type 0 gives a complete visible square; other types give a delta key that changes nothing until
// the caller sets a field.
StrKey SquareKey(int32_t frame, int32_t type) {
    StrKey key;
    key.frame = frame;
    key.type = type;
    // The StrKey defaults are those of a visible key, with uv 0, 0, 1, 1 and colour 255, so they
    // must be cleared here. Position and corner offsets are already zero, and the blends keep 5
    // and 2.
    if (type != 0) {
        // A delta key adds: everything at rest unless the case moves it.
        key.uv[2] = key.uv[3] = 0.0f;
        for (float& c : key.colour) c = 0.0f;
        return key;
    }
    key.x = 320.0f;
    key.y = 240.0f;
    // Corners in the order the player reads them: 0 top left, 1 top right,
    // 2 bottom right, 3 bottom left.
    const float xs[4] = {-16.0f, 16.0f, 16.0f, -16.0f};
    const float ys[4] = {-16.0f, -16.0f, 16.0f, 16.0f};
    for (int i = 0; i < 4; ++i) {
        key.xOffsets[i] = xs[i];
        key.yOffsets[i] = ys[i];
    }
    return key;
}

namespace {

// Both layers start empty and the rate stays at its default of 60. Callers with a different length
// replace the 30 frames.
StrFile StrTwoLayerFrame() {
    StrFile str;
    str.frameCount = 30;
    str.layers.resize(2);
    return str;
}

// A count of 4 with the stem "frame" gives frame0 to frame3; a count of 0 gives an empty list.
std::vector<std::string> StrFrameNames(int32_t count, const char* stem) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

}  // namespace

StrFile StrTextureFrameCase(int32_t mode, int32_t textures, float start, float speed, int32_t end) {
    StrFile str = StrTwoLayerFrame();
    // Frames count from 0, so the closing key at frame 30 needs 31 frames.
    str.frameCount = end + 1;
    StrLayerFile& layer = str.layers[1];
    layer.textures = StrFrameNames(textures, "frame");
    StrKey base = SquareKey(0, 0);
    base.textureIndex = start;
    base.animationMode = mode;
    base.animationStep = speed;
    StrKey delta = SquareKey(0, 1);
    // Speed goes into both textureIndex and animationStep, so one builder serves the modes
    // whichever of the two fields they use.
    delta.textureIndex = speed;
    delta.animationMode = mode;
    delta.animationStep = speed;
    StrKey close = SquareKey(end, 0);
    close.textureIndex = start;
    // Base and delta share frame 0, and the base is placed first so the delta has a state to add
    // to.
    layer.keys = {base, delta, close};
    return str;
}

StrFile StrBaseKeysCase() {
    StrFile str = StrTwoLayerFrame();
    str.frameCount = 11;
    // Resized before references to its elements are taken, as growing the vector later could leave
    // them dangling.
    str.layers.resize(3);
    StrLayerFile& first = str.layers[1];
    first.textures = {"ember_a", "ember_b"};
    StrKey later = SquareKey(10, 0);
    later.x = 400.0f;
    later.textureIndex = 1.0f;
    first.keys = {SquareKey(0, 0), later};
    StrLayerFile& second = str.layers[2];
    second.textures = {"ember_c"};
    // This layer's second key is at frame 5 and the other layer's at 10, so the two change at
    // different times.
    StrKey raised = SquareKey(5, 0);
    raised.y = 200.0f;
    second.keys = {SquareKey(0, 0), raised};
    return str;
}

// The length stays at 30 frames, so closeAt should be below 30 for the closing key to be within
// the animation. Zero or less leaves the closing key out.
StrFile StrBaseThenDeltaCase(int32_t closeAt) {
    StrFile str = StrTwoLayerFrame();
    StrLayerFile& layer = str.layers[1];
    layer.textures = {"ember_a"};
    StrKey delta = SquareKey(0, 1);
    delta.x = 2.0f;
    delta.colour[3] = -5.0f;
    layer.keys = {SquareKey(0, 0), delta};
    if (closeAt > 0) layer.keys.push_back(SquareKey(closeAt, 0));
    return str;
}

StrFile StrKeyedLayer0Case() {
    StrFile str = StrBaseKeysCase();
    str.layers[0].textures = {"ember_a"};
    StrKey later = SquareKey(10, 0);
    // Layer 0 goes from x 320 to 100 while layer 1 goes from 320 to 400, so the two can be told
    // apart.
    later.x = 100.0f;
    str.layers[0].keys = {SquareKey(0, 0), later};
    return str;
}

StrFile StrShowcase() {
    StrFile str;
    // At the default rate of 60 frames per second this is one second for a pass.
    str.frameCount = 60;
    str.layers.resize(3);
    StrLayerFile& ring = str.layers[1];
    ring.textures = {"showring_a", "showring_b"};
    StrKey ringStart = SquareKey(0, 0);
    ringStart.colour[0] = 120.0f;
    ringStart.colour[1] = 200.0f;
    ringStart.colour[3] = 200.0f;
    ringStart.srcBlend = 5;
    ringStart.destBlend = 2;
    StrKey ringGrow = SquareKey(0, 1);
    for (int i = 0; i < 4; ++i) {
        // Corners 0 and 3 are the left ones and 0 and 1 the top ones. Half a unit outwards on both
        // sides widens the square by 1 per step, from 32 to 91 after 59 steps.
        ringGrow.xOffsets[i] = i == 0 || i == 3 ? -0.5f : 0.5f;
        ringGrow.yOffsets[i] = i < 2 ? -0.5f : 0.5f;
    }
    // Over 59 steps alpha drops from 200 to 23; the closing key then sets it to 0.
    ringGrow.colour[3] = -3.0f;
    ringGrow.rotation = 8.0f;
    ringGrow.animationMode = 3;
    ringGrow.animationStep = 0.25f;
    ring.keys = {ringStart, ringGrow, SquareKey(59, 0)};
    ring.keys.back().colour[3] = 0.0f;
    StrLayerFile& spark = str.layers[2];
    spark.textures = {"showspark_a", "showspark_b", "showspark_c"};
    StrKey sparkStart = SquareKey(10, 0);
    sparkStart.y = 200.0f;
    sparkStart.colour[2] = 90.0f;
    StrKey sparkRise = SquareKey(10, 1);
    // Negative y is upwards: 40 steps take the spark from 200 to 160. The closing key is back at y
    // 240, but with alpha 0 the jump is not seen.
    sparkRise.y = -1.0f;
    sparkRise.animationMode = 5;
    sparkRise.animationStep = 0.5f;
    spark.keys = {sparkStart, sparkRise, SquareKey(50, 0)};
    spark.keys.back().colour[3] = 0.0f;
    return str;
}

std::vector<StrFixtureCase> StrFixtureCases() {
    std::vector<StrFixtureCase> cases = {
        {"str_base_keys", StrBaseKeysCase()},
        {"str_base_then_delta", StrBaseThenDeltaCase(20)},
        {"str_delta_last", StrBaseThenDeltaCase(0)},
        {"str_keyed_layer0", StrKeyedLayer0Case()},
        {"str_showcase", StrShowcase()},
    };
    // A speed of 1.5 gives positions between two textures (0, 1.5, 3, 4.5), which shows how the
    // player rounds and how it passes the last of four.
    for (int32_t mode = 1; mode <= 5; ++mode)
        cases.push_back({"str_mode" + std::to_string(mode) + "_4tex", StrTextureFrameCase(mode, 4, 0.0f, 1.5f)});
    // The edge counts: one texture leaves mode 5 nothing to bounce between, and none leaves modes
    // 3 and 4 without a valid index.
    cases.push_back({"str_mode5_1tex", StrTextureFrameCase(5, 1, 0.0f, 1.0f)});
    cases.push_back({"str_mode3_0tex", StrTextureFrameCase(3, 0, 0.0f, 1.0f)});
    cases.push_back({"str_mode4_0tex", StrTextureFrameCase(4, 0, 0.0f, 1.0f)});
    return cases;
}

}  // namespace tal::tools
