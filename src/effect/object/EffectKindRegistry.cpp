#include "effect/object/CAllocator.h"
#include "effect/object/CEZ2STREffect.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "effect/object/CEvilsPawEffect.h"
#include "effect/object/CMagicFloorEffect.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <new>

namespace {

// The first hat effect; the hats follow it one id each.
constexpr int32_t kRegistryFirstHatId = 1935;

// Kinds whose own work is still to come: their ids are taken (so callers
// choose this family for them), but a launch makes nothing yet.
class RegistryPendingAllocator : public CAllocator {
public:
    CEffect* New() override { return nullptr; }
};

template <class T>
CAllocator* RegistryNewFactory() {
    return new (std::nothrow) CEffectAllocator<T>;
}

CAllocator* RegistryNewPending() { return new (std::nothrow) RegistryPendingAllocator; }

// One id, or a closed range of ids.
struct RegistryIdSpan {
    RegistryIdSpan(int32_t id) : first(id), last(id) {}  // NOLINT(google-explicit-constructor)
    RegistryIdSpan(int32_t from, int32_t to) : first(from), last(to) {}
    int32_t first, last;
};

struct RegistryKindRow {
    const char* kind;
    CAllocator* (*make)();
    std::initializer_list<RegistryIdSpan> ids;
};

const RegistryKindRow* RegistryKindTable(size_t& count) {
    static const RegistryKindRow rows[] = {
        {"CEZ2STREffect", &RegistryNewFactory<CEZ2STREffect>, {
            141, {204, 211}, {992, 999}, 1001, {1008, 1012}, {1034, 1036}, {1061, 1064}, {1066, 1068}, {1074, 1079},
            {1083, 1087}, {1089, 1092}, 1094, 1095, 1098, {1101, 1103}, 1105, {1107, 1109}, 1116, 1119, 1121, 1123,
            1124, 1126, 1127, 1129, 1133, 1134, {1136, 1139}, 1141, 1142, {1161, 1163}, {1218, 1221}, {1228, 1230},
            1238, 1239, {1243, 1255}, {1258, 1261}, {1266, 1275}, {1277, 1285}, {1287, 1290}, {1293, 1323},
            {1347, 1356}, {1358, 1376}, {1378, 1391}, {1400, 1408}, {1410, 1417}, {1421, 1423}, {1428, 1447},
            {1450, 1464}, {1466, 1524}, {1526, 1530}, {1532, 1544}, 1593, {1595, 1599}, {1607, 1609}, {1611, 1616}}},
        {"CSpriteEffect", &RegistryNewPending, {
            990, 1130, 1147, {1151, 1160}, 1184, 1192, {1211, 1213}, {1231, 1237}, 1242, 1419, {1617, 1619}}},
        {"CThrowItemEffect", &RegistryNewPending, {298, 299, 308, 539, 541, 600, {613, 616}, 914, {980, 983}, 989}},
        {"CHealEffect", &RegistryNewPending, {253, 312, 313, 320, 325, 1113, 1143, 1144}},
        {"CEnergyOrbEffect", &RegistryNewPending, {228, {735, 738}, 1005}},
        {"CRandomOptEffect", &RegistryNewPending, {{1186, 1191}}},
        {"CMeteorEffect", &RegistryNewPending, {1099, 1106, 1111, 1112}},
        {"CSunStanceEffect", &RegistryNewPending, {{1214, 1217}}},
        {"CTetraBallEffect", &RegistryNewPending, {{1262, 1265}}},
        {"CBindTrapEffect", &RegistryNewPending, {{1069, 1071}}},
        {"CLevel150Effect", &RegistryNewPending, {978, 1022, 1226}},
        {"CLevel150SubEffect", &RegistryNewPending, {979, 1023, 1227}},
        {"CLightSphereEffect", &RegistryNewPending, {{1197, 1199}}},
        {"CRotateLineEffect", &RegistryNewPending, {986, 1000}},
        {"CSunSovereignEffect", &RegistryNewPending, {1202, 1203}},
        {"CStormKickEffect", &RegistryNewPending, {435, 1223}},
        {"CSmokeEffect", &RegistryNewPending, {44}},
        {"CLevel99Effect", &RegistryNewPending, {200}},
        {"CLevel99Orb1Effect", &RegistryNewPending, {976}},
        {"CLevel99Orb2Effect", &RegistryNewPending, {977}},
        {"CEmitterEffect", &RegistryNewFactory<CEmitterEffect>, {974}},
        {"CRotateItemEffect", &RegistryNewPending, {984}},
        {"CSquareRangeEffect", &RegistryNewPending, {991}},
        {"CScatterEffect", &RegistryNewPending, {1002}},
        {"CCellRangeEffect", &RegistryNewPending, {1007}},
        {"CCherryBlossomEffect", &RegistryNewPending, {1013}},
        {"CMapChainEffect", &RegistryNewPending, {1024}},
        {"CMagicFloorEffect", &RegistryNewFactory<CMagicFloorEffect>, {1025}},
        {"CEvilsPawEffect", &RegistryNewFactory<CEvilsPawEffect>, {1039}},
        {"CCommonFloorEffect", &RegistryNewPending, {1056}},
        {"CFriggSongEffect", &RegistryNewPending, {1059}},
        {"CAnimatedEmitterEffect", &RegistryNewFactory<CAnimatedEmitterEffect>, {1073}},
        {"CCloudKillEffect", &RegistryNewPending, {1080}},
        {"CRectUpEffect", &RegistryNewPending, {1088}},
        {"CSpriteMableEffect", &RegistryNewPending, {1096}},
        {"CFishFeastEffect", &RegistryNewPending, {1097}},
        {"CStemSpearEffect", &RegistryNewPending, {1100}},
        {"CPowderingEffect", &RegistryNewPending, {1104}},
        {"CRootTwistEffect", &RegistryNewPending, {1110}},
        {"CWarningPlaneEffect", &RegistryNewPending, {1114}},
        {"CMeowgrassEffect", &RegistryNewPending, {1125}},
        {"CRichsCoinEffect", &RegistryNewPending, {1135}},
        {"CFallenAngelEffect", &RegistryNewPending, {1140}},
        {"CCloud", &RegistryNewPending, {1146}},
        {"CNewCloudKillEffect", &RegistryNewPending, {1196}},
        {"CVoltarisThunderHit", &RegistryNewPending, {1200}},
        {"CVestmarControlEffect", &RegistryNewPending, {1201}},
        {"CSoulUnityEffect", &RegistryNewPending, {1222}},
        {"CSoulCollectEffect", &RegistryNewPending, {1225}},
        {"CSevereRainStorm", &RegistryNewPending, {1276}},
        {"CTriangleShotArrow", &RegistryNewPending, {1324}},
        {"CCartCannon", &RegistryNewPending, {1357}},
        {"CEvilLandEffect", &RegistryNewPending, {1555}},
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

// A factory that cannot be made stops the registration: an id is never
// listed without one.
bool RegistryAdd(CEffectMgr& manager, int32_t effectId, CAllocator* (*make)()) {
    CAllocator* allocator = make();
    if (!allocator) return false;
    if (manager.RegisterAllocator(effectId, allocator)) return true;
    delete allocator;
    return false;
}

}  // namespace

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
    CallLuaFunction(GetMainLuaMgr(), "GetTableSizeForC", "s>d", "hatEffectTable", &hats);
    hats = std::min(hats, kMaxEffectId - kRegistryFirstHatId + 1);
    for (int32_t i = 0; i < hats; ++i)
        if (!RegistryAdd(*this, kRegistryFirstHatId + i, &RegistryNewFactory<CEZ2STREffect>)) return false;
    return true;
}
