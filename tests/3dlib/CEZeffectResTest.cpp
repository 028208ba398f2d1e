/*
 * Builds .str effect files in memory, writes them to a temporary data folder and checks what
 * CEZeffectRes makes of them. The sample from SampleStr is the usual starting point: tests change
 * its fields before building or patch the finished bytes at fixed offsets. They cover loading, the
 * textures that layers fetch from the texture manager on demand, and refusals, which must leave
 * the effect empty. A wrong version or an absent file shows a message box, while damaged contents
 * leave a log notice.
 */
#include "3dlib/CEZeffectRes.h"

#include "3dlib/C3dModelRes.h"
#include "3dlib/CTexMgr.h"
#include "FakeDisplay.h"
#include "StrWriter.h"
#include "resource/CResMgr.h"
#include "resource/ResourceFacts.h"
#include "support/ImageWriters.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tal::tools::StrFile;

// Writes v little-endian over four existing bytes, so -5 becomes FB FF FF FF. The vector keeps its
// size, and at() throws if an offset falls outside it.
void PutI32(Bytes& bytes, size_t at, int32_t v) {
    for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Offsets in the sample: layer 0 (no names, no keys) at 36, layer 1's name
// count at 44, its names from 48, its key count at 432, its keys from 436.
constexpr size_t kLayer0 = 36, kNames1 = 44, kKeys1 = 432, kEnd = 684;

class EffectResTest : public FakeDisplay {
protected:
    bool LoadBytes(CEZeffectRes& effect, const Bytes& bytes, const std::string& name) {
        dir.Write("data/" + name, bytes);
        return effect.Load(name.c_str());
    }

    tal::test::TempDir dir{true};
    tal::test::NoticeCapture notices;
};

TEST_F(EffectResTest, LayersNamesAndKeyframesAreReadInPlace) {
    const Bytes bytes = tal::tools::BuildStr(tal::tools::SampleStr());
    // The size ties the offset constants to the sample: three 128-byte names take 48 to 432, and
    // two 124-byte keys take 436 to 684. If the sample changes, the test stops here before the
    // offsets mislead it.
    ASSERT_EQ(bytes.size(), kEnd);
    CEZeffectRes effect;
    ASSERT_TRUE(LoadBytes(effect, bytes, "sample.str"));
    EXPECT_EQ(effect.frameCount, 30);
    EXPECT_EQ(effect.framesPerSecond, 40);
    EXPECT_EQ(effect.layerCount, 2);

    StrLayer& empty = effect.layers[0];
    EXPECT_EQ(empty.textureCount, 0);
    EXPECT_EQ(empty.keyframeCount, 0);
    EXPECT_EQ(empty.keyframes, nullptr);
    // Slots past textureCount hold "1.bmp" instead of an empty name; with a count of 0 that is the
    // whole table.
    for (std::string_view name : empty.textureNames) EXPECT_EQ(name, "1.bmp");
    EXPECT_EQ(empty.GetTexture(0), &DefaultTexture);

    const StrLayer& layer = effect.layers[1];
    EXPECT_EQ(layer.textureCount, 3);
    EXPECT_EQ(layer.textureNames[0], "fire");
    EXPECT_EQ(layer.textureNames[1], "spark.tga");
    EXPECT_EQ(layer.textureNames[2], "ring.bmp");
    EXPECT_EQ(layer.textureNames[3], "1.bmp");
    EXPECT_EQ(layer.textureNames[109], "1.bmp");
    // The keys stay in the file image.
    ASSERT_EQ(layer.keyframeCount, 2);
    // Offset 436, just after the key count. The pointer aims into effect.file, so it is good only
    // while the effect keeps its file.
    EXPECT_EQ(layer.keyframes, effect.file.Data() + kKeys1 + 4);

    StrKeyframe key;
    ASSERT_TRUE(layer.GetKeyframe(1, key));
    EXPECT_EQ(key.frame, 10);
    EXPECT_EQ(key.type, 1);
    EXPECT_FLOAT_EQ(key.x, 2.5f);
    EXPECT_FLOAT_EQ(key.uv[2], 1.0f);
    EXPECT_FLOAT_EQ(key.textureIndex, 1.0f);
    EXPECT_EQ(key.animationMode, 3);
    EXPECT_FLOAT_EQ(key.animationStep, 0.5f);
    EXPECT_FLOAT_EQ(key.rotation, 256.0f);
    EXPECT_FLOAT_EQ(key.colour[3], -8.0f);
    EXPECT_EQ(key.srcBlend, 2);
    EXPECT_EQ(key.destBlend, 6);
    EXPECT_EQ(key.stageMode, 1);
    ASSERT_TRUE(layer.GetKeyframe(0, key));
    EXPECT_FLOAT_EQ(key.x, 320.0f);
    EXPECT_FLOAT_EQ(key.xOffsets[0], -16.0f);
    EXPECT_FLOAT_EQ(key.yOffsets[3], 16.0f);
    EXPECT_FALSE(layer.GetKeyframe(2, key));
    EXPECT_FALSE(layer.GetKeyframe(-1, key));
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(EffectResTest, TexturesAreFetchedOnFirstUseAndUnlockedOnReset) {
    dir.Write("data/texture/effect/fire.bmp", tal::test::WriteBmp24(2, 2, std::vector<uint32_t>(4, 0xFFFF0000)));
    StrFile f = tal::tools::SampleStr();
    // Layer 0 gets names without an extension, to show that .bmp is added, while layer 1's
    // "spark.tga" keeps its own.
    f.layers[0].textures = {"a", "b"};
    CEZeffectRes effect;
    ASSERT_TRUE(LoadBytes(effect, tal::tools::BuildStr(f), "tex.str"));
    StrLayer& layer = effect.layers[1];
    // Loading reads only the names; a texture enters the cache when a layer is first asked for it.
    EXPECT_EQ(CTexMgr::GetInstance().Count(), 0u);

    struct Case {
        StrLayer* layer;
        int index;
        const char* folder;  // null: GetTexture
        const char* path;    // null: DefaultTexture
    };
    const Case cases[] = {
        {&layer, 0, nullptr, "effect\\fire.bmp"},
        {&layer, 1, nullptr, "effect\\spark.tga"},
        {&layer, 3, nullptr, nullptr},
        {&layer, -1, nullptr, nullptr},
        {&layer, 110, nullptr, nullptr},
        {&effect.layers[0], 0, "skill\\", "effect\\skill\\a.bmp"},
        {&effect.layers[0], 1, "", "effect\\b.bmp"},
        {&effect.layers[0], 2, "skill\\", nullptr},
    };
    std::vector<CTexture*> held;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.folder ? c.folder : "-"));
        CTexture* texture = c.folder ? c.layer->GetTextureIn(c.index, c.folder) : c.layer->GetTexture(c.index);
        if (!c.path) {
            EXPECT_EQ(texture, &DefaultTexture);
            continue;
        }
        ASSERT_NE(texture, &DefaultTexture);
        EXPECT_STREQ(texture->name, c.path);
        EXPECT_EQ(texture->lockCount, 1);
        held.push_back(texture);
    }
    // Only fire.bmp was written. The other paths get 1 x 1 placeholders that still carry their
    // names, so the width tells a real load from a failed one.
    EXPECT_EQ(held[0]->usedWidth, 2u);  // the file that exists
    // A second request is served from the layer and locks nothing more.
    EXPECT_EQ(layer.GetTexture(0), held[0]);
    // A filled slot is returned as it is, so the folder matters only on the first request.
    EXPECT_EQ(layer.GetTextureIn(0, "other\\"), held[0]);
    EXPECT_EQ(held[0]->lockCount, 1);

    effect.Reset();
    // The pointers may still be read here because unlocking leaves the textures in the manager's
    // cache.
    for (CTexture* texture : held) EXPECT_EQ(texture->lockCount, 0);
    EXPECT_EQ(effect.layerCount, 0);
    EXPECT_EQ(effect.layers[1].textureCount, 0);
    EXPECT_EQ(effect.file.Data(), nullptr);
}

TEST_F(EffectResTest, VersionAndMissingFile) {
    for (int32_t version : {147, 148, 149, 0}) {
        SCOPED_TRACE(version);
        StrFile f = tal::tools::SampleStr();
        f.version = version;
        boxes.clear();
        CEZeffectRes effect;
        const bool loaded = LoadBytes(effect, tal::tools::BuildStr(f), "v.str");
        EXPECT_EQ(loaded, version == 148);
        if (version == 148) {
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(boxes, std::vector<std::string>{"LoadAniClip: Version is incorrect"});
            EXPECT_EQ(effect.layerCount, 0);
            EXPECT_EQ(effect.file.Data(), nullptr);
        }
    }
    boxes.clear();
    CEZeffectRes effect;
    EXPECT_FALSE(effect.Load("texture\\effect\\none.str"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Str::Cannot find File : texture\\effect\\none.str"});
}

TEST_F(EffectResTest, FullTablesLoad) {
    StrFile f;
    // 60 layers and 110 textures are the largest counts accepted; DamagedInput tries 61 and 111.
    f.layers.resize(CEZeffectRes::kMaxLayers);
    for (int i = 0; i < StrLayer::kMaxTextures; ++i) f.layers[59].textures.push_back("t" + std::to_string(i));
    // A name filling its whole field has no terminator and is cut at the field.
    f.layers[59].textures[109] = std::string(200, 'x');
    CEZeffectRes effect;
    ASSERT_TRUE(LoadBytes(effect, tal::tools::BuildStr(f), "full.str"));
    EXPECT_EQ(effect.layerCount, 60);
    EXPECT_EQ(effect.layers[59].textureCount, 110);
    EXPECT_EQ(effect.layers[59].textureNames[108], "t108");
    EXPECT_EQ(effect.layers[59].textureNames[109], std::string(128, 'x'));
}

// Counts beyond the tables or the file, and files cut anywhere: refused with
// one log line, nothing kept.
TEST_F(EffectResTest, DamagedInput) {
    const Bytes valid = tal::tools::BuildStr(tal::tools::SampleStr());
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
    };
    // Each case changes one number in a valid file; offset 16 is the layer count. 100 names would
    // end at 48 + 100 * 128 = 12848 and 3 keys at 436 + 3 * 124 = 808, both past the 684 bytes
    // present. The huge counts must be refused without their byte size wrapping round to something
    // small. Key fields are addressed from the start of the key, 8 for x and 108 for colour[3];
    // the last case rewrites the second key's frame.
    const Damage cases[] = {
        {"layers61", [](Bytes& b) { PutI32(b, 16, 61); }},
        {"layersNegative", [](Bytes& b) { PutI32(b, 16, -1); }},
        {"layersHuge", [](Bytes& b) { PutI32(b, 16, 0x7FFFFFFF); }},
        {"layersBeyondFile", [](Bytes& b) { PutI32(b, 16, 3); }},
        {"textures111", [](Bytes& b) { PutI32(b, kNames1, 111); }},
        {"texturesNegative", [](Bytes& b) { PutI32(b, kLayer0, -5); }},
        {"texturesBeyondFile", [](Bytes& b) { PutI32(b, kNames1, 100); }},
        {"keysBeyondFile", [](Bytes& b) { PutI32(b, kKeys1, 3); }},
        {"keysNegative", [](Bytes& b) { PutI32(b, kKeys1, -1); }},
        {"keysHuge", [](Bytes& b) { PutI32(b, kLayer0 + 4, 0x7FFFFFFF); }},
        {"framesNegative", [](Bytes& b) { PutI32(b, 12, -1); }},
        // Key values no animation can hold, and keys out of frame order.
        {"keyXNaN", [](Bytes& b) { PutI32(b, kKeys1 + 4 + 8, 0x7FC00000); }},
        {"keyAlphaInfinite", [](Bytes& b) { PutI32(b, kKeys1 + 4 + 124 + 108, 0x7F800000); }},
        {"keysOutOfOrder", [](Bytes& b) { PutI32(b, kKeys1 + 4 + 124, -5); }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = valid;
        c.apply(bytes);
        notices.log.clear();
        CEZeffectRes effect;
        EXPECT_FALSE(LoadBytes(effect, bytes, std::string(c.name) + ".str"));
        EXPECT_EQ(notices.log.size(), 1u);
        EXPECT_EQ(effect.layerCount, 0);
        // Keys point into the file image, so they have to go when the image does.
        EXPECT_EQ(effect.layers[1].keyframes, nullptr);
        EXPECT_EQ(effect.file.Data(), nullptr);
    }
    // Tries each prefix from 0 to 683 bytes; a file short of its last byte is refused like an
    // empty one.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        CEZeffectRes effect;
        EXPECT_FALSE(LoadBytes(effect, Bytes(valid.begin(), valid.begin() + static_cast<ptrdiff_t>(cut)), "cut.str"))
            << cut;
    }
}

TEST_F(EffectResTest, ResourceManagerCreatesEffectsByExtension) {
    // The types have to be registered first, since the manager picks the class from the extension.
    tal::Register3dResourceTypes();
    dir.Write("data/texture/effect/spell.str", tal::tools::BuildStr(tal::tools::SampleStr()));
    CResMgr& resources = CResMgr::GetInstance();
    auto* effect = dynamic_cast<CEZeffectRes*>(resources.Get("Spell.STR"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(resources.FindSlot("str"), 9);
    EXPECT_EQ(tal::DescribeResource(*effect), "effect v148 fps=40 frames=30 layers=2 textures=3 keyframes=2");
    // The clone is an empty effect of the same type, not a copy of the layers, and the caller owns
    // it.
    std::unique_ptr<CRes> clone(effect->Clone());
    EXPECT_EQ(static_cast<CEZeffectRes&>(*clone).layerCount, 0);
    resources.UnloadAll();
}

}  // namespace
