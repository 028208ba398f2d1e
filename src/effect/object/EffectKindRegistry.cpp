/*
 * Gives effect ids the factories that build their effect objects. RegistryKindTable pairs a class
 * with the ids it serves, RegisterEffectKinds expands the spans into single ids, and RegistryAdd
 * makes one allocator per id and hands it to the manager. The hat ids come last; their number is
 * read from a Lua table, so the main Lua state has to hold that data before the call. The first id
 * that cannot be added ends the run with false, and the ids registered before it are not taken
 * back here.
 */
#include "effect/object/CAllocator.h"
#include "effect/object/CEZ2STREffect.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "effect/object/CEvilsPawEffect.h"
#include "effect/object/CMagicFloorEffect.h"
#include "effect/object/kinds/CloudEffects.h"
#include "effect/object/kinds/EnergyOrbEffect.h"
#include "effect/object/kinds/GroundDecalEffects.h"
#include "effect/object/kinds/HealEffect.h"
#include "effect/object/kinds/ItemEffects.h"
#include "effect/object/kinds/LevelAuraEffects.h"
#include "effect/object/kinds/LightSphereEffects.h"
#include "effect/object/kinds/OrbitSoulEffects.h"
#include "effect/object/kinds/PoisonCloudEffect.h"
#include "effect/object/kinds/ProjectileEffects.h"
#include "effect/object/kinds/RangeMarkerEffects.h"
#include "effect/object/kinds/RibbonRingEffects.h"
#include "effect/object/kinds/SphereEffects.h"
#include "effect/object/kinds/SpriteEffects.h"
#include "effect/object/kinds/SpriteKindEffects.h"
#include "effect/object/kinds/StrParticleEffects.h"
#include "effect/object/kinds/WallEffects.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <new>

namespace {

// The first hat effect; the hats follow it one id each.
constexpr int32_t kRegistryFirstHatId = 1935;

// Each class in the table gets its own instance of this template. All the instances share one
// signature, so a plain function pointer in a row is enough to pick the class.
template <class T>
CAllocator* RegistryNewFactory() {
    // The nothrow form returns null when memory runs out, which is what the null test in
    // RegistryAdd relies on; a throwing new would leave RegisterEffectKinds by exception instead
    // of by its false result.
    return new (std::nothrow) CEffectAllocator<T>;
}

// One id, or a closed range of ids.
struct RegistryIdSpan {
    // Left implicit so that a bare number in a table row becomes a span of one id. Mind the
    // braces: {1202, 1203} in a row is two single ids, while {{1186, 1191}} is one span of six
    // ids.
    RegistryIdSpan(int32_t id) : first(id), last(id) {}  // NOLINT(google-explicit-constructor)
    // Both ends count, so {204, 211} stands for eight ids. With from above to the span is empty,
    // because the loop that expands it ends before its first step.
    RegistryIdSpan(int32_t from, int32_t to) : first(from), last(to) {}
    int32_t first, last;
};

// One effect class with the ids it serves. The row holds a factory function and not a finished
// allocator, because every id needs an allocator of its own to give to the manager.
struct RegistryKindRow {
    const char* kind;
    CAllocator* (*make)();
    std::initializer_list<RegistryIdSpan> ids;
};

// Returns the first row and writes the number of rows to count, since a bare pointer does not
// carry the array's length.
const RegistryKindRow* RegistryKindTable(size_t& count) {
    // The static keeps the rows alive after the return, and with them the arrays behind their
    // initializer lists, which live as long as the object they initialise. In a local array
    // without it both the returned pointer and the id lists would dangle.
    static const RegistryKindRow rows[] = {
        {"CEZ2STREffect", &RegistryNewFactory<CEZ2STREffect>, {
            141, {204, 211}, {992, 999}, 1001, {1008, 1012}, {1034, 1036}, {1061, 1064}, {1066, 1068}, {1074, 1079},
            {1083, 1087}, {1089, 1092}, 1094, 1095, 1098, {1101, 1103}, 1105, {1107, 1109}, 1116, 1119, 1121, 1123,
            1124, 1126, 1127, 1129, 1133, 1134, {1136, 1139}, 1141, 1142, {1161, 1163}, {1218, 1221}, {1228, 1230},
            1238, 1239, {1243, 1255}, {1258, 1261}, {1266, 1275}, {1277, 1285}, {1287, 1290}, {1293, 1323},
            {1347, 1356}, {1358, 1376}, {1378, 1391}, {1400, 1408}, {1410, 1417}, {1421, 1423}, {1428, 1447},
            {1450, 1464}, {1466, 1524}, {1526, 1530}, {1532, 1544}, 1593, {1595, 1599}, {1607, 1609}, {1611, 1616}}},
        {"CSpriteEffect", &RegistryNewFactory<CSpriteEffect>, {
            990, 1130, 1147, {1151, 1160}, 1184, 1192, {1211, 1213}, {1231, 1237}, 1242, 1419, {1617, 1619}}},
        {"CThrowItemEffect", &RegistryNewFactory<CThrowItemEffect>, {298, 299, 308, 539, 541, 600, {613, 616}, 914, {980, 983}, 989}},
        {"CHealEffect", &RegistryNewFactory<CHealEffect>, {253, 312, 313, 320, 325, 1113, 1143, 1144}},
        {"CEnergyOrbEffect", &RegistryNewFactory<CEnergyOrbEffect>, {228, {735, 738}, 1005}},
        {"CRandomOptEffect", &RegistryNewFactory<CRandomOptEffect>, {{1186, 1191}}},
        {"CMeteorEffect", &RegistryNewFactory<CMeteorEffect>, {1099, 1106, 1111, 1112}},
        {"CSunStanceEffect", &RegistryNewFactory<CSunStanceEffect>, {{1214, 1217}}},
        {"CTetraBallEffect", &RegistryNewFactory<CTetraBallEffect>, {{1262, 1265}}},
        {"CBindTrapEffect", &RegistryNewFactory<CBindTrapEffect>, {{1069, 1071}}},
        {"CLevel150Effect", &RegistryNewFactory<CLevel150Effect>, {978, 1022, 1226}},
        {"CLevel150SubEffect", &RegistryNewFactory<CLevel150SubEffect>, {979, 1023, 1227}},
        {"CLightSphereEffect", &RegistryNewFactory<CLightSphereEffect>, {{1197, 1199}}},
        {"CRotateLineEffect", &RegistryNewFactory<CRotateLineEffect>, {986, 1000}},
        {"CSunSovereignEffect", &RegistryNewFactory<CSunSovereignEffect>, {1202, 1203}},
        {"CStormKickEffect", &RegistryNewFactory<CStormKickEffect>, {435, 1223}},
        {"CSmokeEffect", &RegistryNewFactory<CSmokeEffect>, {44}},
        {"CLevel99Effect", &RegistryNewFactory<CLevel99Effect>, {200}},
        {"CLevel99Orb1Effect", &RegistryNewFactory<CLevel99Orb1Effect>, {976}},
        {"CLevel99Orb2Effect", &RegistryNewFactory<CLevel99Orb2Effect>, {977}},
        {"CEmitterEffect", &RegistryNewFactory<CEmitterEffect>, {974}},
        {"CRotateItemEffect", &RegistryNewFactory<CRotateItemEffect>, {984}},
        {"CSquareRangeEffect", &RegistryNewFactory<CSquareRangeEffect>, {991}},
        {"CScatterEffect", &RegistryNewFactory<CScatterEffect>, {1002}},
        {"CCellRangeEffect", &RegistryNewFactory<CCellRangeEffect>, {1007}},
        {"CCherryBlossomEffect", &RegistryNewFactory<CCherryBlossomEffect>, {1013}},
        {"CMapChainEffect", &RegistryNewFactory<CMapChainEffect>, {1024}},
        {"CMagicFloorEffect", &RegistryNewFactory<CMagicFloorEffect>, {1025}},
        {"CEvilsPawEffect", &RegistryNewFactory<CEvilsPawEffect>, {1039}},
        {"CCommonFloorEffect", &RegistryNewFactory<CCommonFloorEffect>, {1056}},
        {"CRingWallEffect", &RegistryNewFactory<CRingWallEffect>, {1059}},
        {"CAnimatedEmitterEffect", &RegistryNewFactory<CAnimatedEmitterEffect>, {1073}},
        {"CCloudKillEffect", &RegistryNewFactory<CCloudKillEffect>, {1080}},
        {"CRectUpEffect", &RegistryNewFactory<CRectUpEffect>, {1088}},
        {"CSpriteMableEffect", &RegistryNewFactory<CSpriteMableEffect>, {1096}},
        {"CFishFeastEffect", &RegistryNewFactory<CFishFeastEffect>, {1097}},
        {"CStemSpearEffect", &RegistryNewFactory<CStemSpearEffect>, {1100}},
        {"CPowderingEffect", &RegistryNewFactory<CPowderingEffect>, {1104}},
        {"CRootTwistEffect", &RegistryNewFactory<CRootTwistEffect>, {1110}},
        {"CWarningPlaneEffect", &RegistryNewFactory<CWarningPlaneEffect>, {1114}},
        {"CGrassGridEffect", &RegistryNewFactory<CGrassGridEffect>, {1125}},
        {"CCoinOrbitEffect", &RegistryNewFactory<CCoinOrbitEffect>, {1135}},
        {"CFallenAngelEffect", &RegistryNewFactory<CFallenAngelEffect>, {1140}},
        {"CCloud", &RegistryNewFactory<CCloud>, {1146}},
        {"CNewCloudKillEffect", &RegistryNewFactory<CNewCloudKillEffect>, {1196}},
        {"CThunderBallEffect", &RegistryNewFactory<CThunderBallEffect>, {1200}},
        {"CLiftedLoopEffect", &RegistryNewFactory<CLiftedLoopEffect>, {1201}},
        {"CSoulUnityEffect", &RegistryNewFactory<CSoulUnityEffect>, {1222}},
        {"CSoulCollectEffect", &RegistryNewFactory<CSoulCollectEffect>, {1225}},
        {"CSevereRainStorm", &RegistryNewFactory<CSevereRainStorm>, {1276}},
        {"CTriangleShotArrow", &RegistryNewFactory<CTriangleShotArrow>, {1324}},
        {"CCartCannon", &RegistryNewFactory<CCartCannon>, {1357}},
        {"CEvilLandEffect", &RegistryNewFactory<CEvilLandEffect>, {1555}},
        {"CVectorSpiritEffect", &RegistryNewFactory<CVectorSpiritEffect>, {1128}},
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

// A factory that cannot be made stops the registration: an id is never
// listed without one.
bool RegistryAdd(CEffectMgr& manager, int32_t effectId, CAllocator* (*make)()) {
    CAllocator* allocator = make();
    if (!allocator) return false;
    // On true the manager holds the allocator and it must not be touched here again. On false it
    // still belongs to this function, which deletes it before reporting the failure.
    if (manager.RegisterAllocator(effectId, allocator)) return true;
    delete allocator;
    return false;
}

}  // namespace

// Table ids first, then hats. The result is true only when every id was accepted, so a caller that
// gets false has a manager with part of the ids registered.
bool CEffectMgr::RegisterEffectKinds() {
    size_t count = 0;
    const RegistryKindRow* rows = RegistryKindTable(count);
    for (size_t i = 0; i < count; ++i)
        for (const RegistryIdSpan& span : rows[i].ids)
            for (int32_t id = span.first; id <= span.last; ++id)
                if (!RegistryAdd(*this, id, rows[i].make)) return false;

    // The data's hat table decides how many hat effects there are; ids no
    // launch can reach are not registered, whatever size the data claims.
    int hats = 0;
    // The format string means one string in and one integer out. hats starts at 0, so a call that
    // writes nothing back leaves the hat loop with nothing to do.
    CallLuaFunction(GetMainLuaMgr(), "GetTableSizeForC", "s>d", "hatEffectTable", &hats);
    // The + 1 counts the first hat itself: the largest count allowed puts the last hat exactly on
    // kMaxEffectId. A smaller count passes unchanged, and a negative one also passes but makes the
    // loop below run zero times.
    hats = std::min(hats, kMaxEffectId - kRegistryFirstHatId + 1);
    // Hat i gets id 1935 + i, so a table of 10 entries fills 1935 to 1944. All hats share the
    // class CEZ2STREffect, yet each id still gets a separate allocator.
    for (int32_t i = 0; i < hats; ++i)
        if (!RegistryAdd(*this, kRegistryFirstHatId + i, &RegistryNewFactory<CEZ2STREffect>)) return false;
    return true;
}
