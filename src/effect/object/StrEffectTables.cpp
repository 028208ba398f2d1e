/*
 * Answers questions about an effect id from constant tables: which .str animation it plays, how it
 * behaves, where it sits relative to the head and what goes with its launch. The public functions
 * at the end scan the tables above them from front to back, and the first matching row decides. An
 * id that no table knows gets a neutral answer, such as an empty file name, a zero offset or a
 * default StrLaunch. There is no changing state, so the functions can be called in any order. A
 * new id usually needs entries in several tables, since each property is looked up separately.
 */
#include "effect/object/StrEffectTables.h"

#include <algorithm>
#include <cstdio>

namespace tal {
namespace {

// A closed range: both ends belong to it, and a single id is written with the same number twice,
// as in {141, 141}.
struct StrIdRange {
    int32_t first, last;
};

// Tests one range after another, so the lists need no particular order and may overlap without
// harm. The span takes an array of any length, and an empty list gives false.
bool InStrRanges(std::span<const StrIdRange> ranges, int32_t id) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [id](const StrIdRange& r) { return id >= r.first && id <= r.last; });
}

// The hat-like ids below the hat range.
constexpr StrIdRange kStrHatLikeIds[] = {{1012, 1012}, {1034, 1036}, {1075, 1075}, {1079, 1079},
                                         {1083, 1087}, {1089, 1089}, {1091, 1092}, {1095, 1095}};
// These come on top of the hat-like ids, which IsStrOwnerBoundId accepts by itself. 1300 to 1309
// and 1467 to 1476 are the ten numbered count files of the rolling cutter, once in the ordinary
// and once in the reduced set, so both ranges have to change together.
constexpr StrIdRange kStrOwnerBoundIds[] = {{141, 141},   {998, 998},   {1119, 1119}, {1136, 1136},
                                            {1139, 1139}, {1221, 1221}, {1300, 1309}, {1362, 1362},
                                            {1467, 1476}, {1599, 1599}, {1611, 1616}};
// Looping and owner-bound are separate properties. 1412, 1446 and 1543 loop without being
// owner-bound, while the count files 1300 to 1309 are owner-bound and do not loop.
constexpr StrIdRange kStrLoopingIds[] = {{998, 998},   {1090, 1090}, {1119, 1119}, {1136, 1136}, {1139, 1139},
                                         {1221, 1221}, {1244, 1253}, {1362, 1362}, {1412, 1412}, {1446, 1446},
                                         {1543, 1543}, {1599, 1599}, {1611, 1616}};
// Every range here is also in the looping list above, so a reused id is a looping one too. The
// reverse does not hold: 998 or 1244 to 1253 loop but are not reused. Keep this in mind when
// adding an id here.
constexpr StrIdRange kStrReusedIds[] = {{1362, 1362}, {1412, 1412}, {1446, 1446},
                                        {1543, 1543}, {1599, 1599}, {1611, 1616}};
// The ids in the two head tables further down, kStrHeadOffsetX and kStrHeadAdjustY, are all found
// either here or among the hat-like ids. An id may be listed here without a row there, as 1094 is,
// and then has offsets of 0.
constexpr StrIdRange kStrHeadPlacedIds[] = {
    {1061, 1061}, {1068, 1068}, {1090, 1090}, {1094, 1094}, {1098, 1098}, {1102, 1103}, {1105, 1105},
    {1107, 1109}, {1116, 1116}, {1119, 1119}, {1123, 1124}, {1127, 1127}, {1133, 1134}, {1136, 1136},
    {1138, 1139}, {1141, 1142}, {1218, 1221}, {1228, 1230}, {1238, 1239}, {1243, 1243}, {1258, 1261},
    {1266, 1275}, {1277, 1277}, {1314, 1314}, {1347, 1354}, {1362, 1362}, {1477, 1477}, {1486, 1489},
    {1593, 1593}, {1595, 1599}, {1611, 1616}};

// Ids whose file the kind computes rather than looks up.
constexpr StrIdRange kStrComputedIds[] = {{141, 141}, {1163, 1163}, {1244, 1253}, {1412, 1412}, {1593, 1593}};

// One id with its complete file name. Names outside ASCII are written as hex escapes, and some
// literals are split, as in "\xB3" "3.str": a hex escape swallows every hex digit after it, so
// without the split the 3 would become part of the escape.
struct StrPathRow {
    int32_t id;
    const char* path;
};

// Files named whole, with or without folders.
constexpr StrPathRow kStrPathFiles[] = {
    {204, "\xBB\xA1\xB0\xA3\xC6\xF7\xBC\xC7.str"},
    {205, "\xC1\xD6\xC8\xAB\xC6\xF7\xBC\xC7.str"},
    {206, "\xB3\xEB\xB6\xF5\xC6\xF7\xBC\xC7.str"},
    {207, "\xC7\xCF\xBE\xE1\xC6\xF7\xBC\xC7.str"},
    {208, "\xC6\xC4\xB6\xF5\xC6\xF7\xBC\xC7.str"},
    {209, "\xC3\xCA\xB7\xCF\xC6\xF7\xBC\xC7.str"},
    {210, "fruit.str"},
    {211, "fruit_.str"},
    {992, "\xBC\xFA\xBD\xC4\xC0\xFC\xB0\xB3" "3.str"},
    {993, "\xBC\xFA\xBD\xC4\xC0\xFC\xB0\xB3" "4.str"},
    {994, "\xBC\xFA\xBD\xC4\xC0\xFC\xB0\xB3" "2.str"},
    {995, "\xBC\xFA\xBD\xC4\xC0\xFC\xB0\xB3" "5.str"},
    {996, "jyumonjikiri.str"},
    {997, "setsudan.str"},
    {998, "red_cross.str"},
    {999, "ez_cure.str"},
    {1001, "\xC7\xE3\xB9\xAB\xC0\xC7\xB1\xD7\xB8\xB2\xC0\xDA.str"},
    {1008, "\xBC\xFA\xBD\xC4\xC7\xD8\xB9\xE6.str"},
    {1009, "\xBA\xD2\xB1\xE6\xC7\xD1\xBA\xD3\xC0\xBA\xB4\xDE\xBA\xFB.str"},
    {1010, "\xC3\xCA\xBD\xC2\xB4\xDE" "2.str"},
    {1011, "\xC8\xE5\xB8\xB0\xB4\xDE\xBA\xFB\xC8\xAF\xBB\xF3" "2.str"},
    {1012, "cloudh.str"},
    {1034, "moonstar.str"},
    {1035, "strangelights.str"},
    {1036, "superstar.str"},
    {1061, "RL_C_MAKER\\deffender.str"},
    {1062, "RL_HAMER_GOD\\hogg2.str"},
    {1063, "RL_MESS_SPIRAL\\S5.str"},
    {1064, "RL_FIRE_RAIN\\fire_rain.str"},
    {1066, "RL_BANISHING_BUSTER\\vanishing1.str"},
    {1067, "RL_SLUGSHOT\\slug.str"},
    {1068, "RL_d_tail\\dtdt.str"},
    {1074, "RL_EXPLOSION\\boom.str"},
    {1075, "RL_C_MAKER\\cm.str"},
    {1076, "RL_QUICK_DRAW\\qd2.str"},
    {1077, "RL_P_ALTER\\platinum.str"},
    {1078, "RL_STORM\\S_STORM.str"},
    {1079, "EFST_DECORATION_OF_MUSIC\\note_1.str"},
    {1083, "efst_flowersmoke\\flowersmoke.str"},
    {1084, "efst_fstone\\fstone.str"},
    {1085, "efst_qbeetle\\qbeetle.str"},
    {1086, "efst_ljosalfar\\ljosalfar.str"},
    {1087, "efst_happiness_star\\moonstar2.str"},
    {1089, "efst_maple_falls\\maple_falls.str"},
    {1090, "Arrows_Effect_finish\\pol.str"},
    {1091, "efst_magical_feather\\magical_feather.str"},
    {1092, "efst_mermaid_loging\\bubblebubble.str"},
    {1094, "ach_complete\\ppring3.str"},
    {1095, "efst_time_accessory\\time_accessory.str"},
    {1098, "su_freshshrimp\\su_freshshrimp.str"},
    {1101, "su_sv_stemspear\\su_sv_stemspear.str"},
    {1102, "su_tunabelly\\su_tunabelly.str"},
    {1103, "su_scratch\\su_scratch.str"},
    {1105, "su_bite\\su_bite.str"},
    {1107, "su_scarofmiro\\su_scarofmiro.str"},
    {1108, "su_arcleapdash\\su_arcleapdash.str"},
    {1109, "su_pickypeck\\su_pickypeck.str"},
    {1116, "su_bunchofshrimp\\su_bunchofshrimp.str"},
    {1119, "bite_scar\\bite_scar.str"},
    {1121, "wide_critical_wound\\wide_critical_wound.str"},
    {1123, "su_grooming\\su_grooming.str"},
    {1124, "su_chattering\\su_chattering.str"},
    {1126, "su_hiss\\su_hiss.str"},
    {1127, "su_powerofflock\\su_powerofflock.str"},
    {1129, "su_svg_spirit\\su_svg_spirit.str"},
    {1133, "RL_fire_dance\\firedance.str"},
    {1134, "RL_richs_coin_A\\reachs.str"},
    {1136, "RL_anti_material\\anti.str"},
    {1137, "RL_e_chain\\eternal.str"},
    {1138, "RL_heat_barrel\\htb.str"},
    {1139, "RL_h_mine\\mine.str"},
    {1141, "we_oneforever\\we_oneforever.str"},
    {1142, "we_cheerup\\we_cheerup.str"},
    {1161, "Quagmire\\Quagmire.str"},
    {1162, "lord_of_cinnabar\\lord_of_cinnabar.str"},
    {1218, "solar_burst\\solar_burst.str"},
    {1219, "sj_document\\sj_document.str"},
    {1220, "falling_star\\falling_star.str"},
    {1221, "flash_kick\\flash_kick.str"},
    {1228, "soul_golem\\soul_golem.str"},
    {1229, "newmoon_kick\\newmoon_kick.str"},
    {1230, "fullmoon_kick\\fullmoon_kick.str"},
    {1238, "soul_curse\\soul_curse.str"},
    {1239, "prominence_kick\\prominence_kick.str"},
    {1243, "soul_revolve\\soul_revolve.str"},
    {1266, "quadvortex\\tetra_01_fire_explosion\\tetra_01_fire_expn.str"},
    {1267, "quadvortex\\tetra_04_water_explosion\\tetra_04_water_expn.str"},
    {1268, "quadvortex\\tetra_02_wind_explosion\\tetra_02_wind_expn.str"},
    {1269, "quadvortex\\tetra_03_earth_explosion\\tetra_03_earth_expn.str"},
    {1270, "quadvortex\\tetra_01_fire_ground\\tetra_01_fire_grd.str"},
    {1271, "quadvortex\\tetra_04_water_ground\\tetra_04_water_grd.str"},
    {1272, "quadvortex\\tetra_02_wind_ground\\tetra_02_wind_grd.str"},
    {1273, "quadvortex\\tetra_03_earth_ground\\tetra_03_earth_grd.str"},
    {1277, "quadvortex\\tetra_ball_00_core_ground\\tetra_ball_00_core_grd.str"},
    {1278, "quadvortex\\tetra_01_fire_sub_explosion\\tetra_01_fire_sub_expn.str"},
    {1279, "quadvortex\\tetra_04_water_sub_explosion\\tetra_04_water_sub_expn.str"},
    {1280, "quadvortex\\tetra_02_wind_sub_explosion\\tetra_02_wind_sub_expn.str"},
    {1281, "quadvortex\\tetra_03_earth_sub_explosion\\tetra_03_earth_sub_expn.str"},
    {1323, "new_tigercannon\\new_tigercannon.str"},
    {1362, "efst_qbeetle\\qbeetle.str"},
    {1443, "new_jackfrost\\new_jackfrost\\new_jackfrost_00.str"},
    {1444, "new_jackfrost\\new_jackfrost\\new_jackfrost_01.str"},
    {1445, "new_jackfrost\\new_jackfrost\\new_jackfrost_02.str"},
    {1447, "new_jackfrost\\new_jackfrost_magicrune\\new_jackfrost_frost.str"},
    {1461, "mineffect\\new_rampageblaster\\new_rampageblaster\\new_rampageblaster_exp.str"},
    {1466, "mineffect\\new_rollingcutter\\new_rollingcutter\\new_rollingcutter_cast.str"},
    {1490, "mineffect\\new_armscannon\\new_armscannon_explosion\\armscannon_explosion.str"},
    {1491, "mineffect\\new_armscannon\\new_armscannon_explosion_bottom\\armscannon_explosion_bottom.str"},
    {1496, "mineffect\\new_cart_cannon\\new_cart_cannon_explosion\\armscannon_explosion.str"},
    {1497, "mineffect\\new_cart_cannon\\new_cart_cannon_explosion_bottom\\armscannon_explosion_bottom.str"},
    {1498, "mineffect\\new_cart_cannon\\new_cart_cannon_fire_bottom\\new_cartcannon_cast_bottom.str"},
    {1501, "mineffect\\new_cart_tornado\\new_cart_tornado\\new_carttornado.str"},
    {1502, "mineffect\\new_cart_tornado\\new_cart_tornado_bottom\\new_carttornado_bottom.str"},
    {1506, "mineffect\\new_banishingpoint\\new_banishingpoint_cast_bottom\\new_banishingpoint_cast_combine.str"},
    {1532, "mineffect\\new_tigercannon\\new_tigercannon.str"},
    {1540, "mineffect\\new_jackfrost\\new_jackfrost_ice\\new_jackfrost_00.str"},
    {1541, "mineffect\\new_jackfrost\\new_jackfrost_ice\\new_jackfrost_01.str"},
    {1542, "mineffect\\new_jackfrost\\new_jackfrost_ice\\new_jackfrost_02.str"},
    {1544, "mineffect\\new_jackfrost\\new_jackfrost_magicrune\\new_jackfrost_frost.str"},
    {1595, "new_aromaoil\\new_aromaoil\\new_aromaoil_combine.str"},
    {1611, "blue_wave\\ef_mon_electric.str"},
    {1612, "blue_wave\\ef_mon_electric2.str"},
    {1613, "blue_wave\\ef_mon_electric3.str"},
    {1614, "red_wave\\ef_mon_explodngwave.str"},
    {1615, "red_wave\\ef_mon_explodngwave2.str"},
    {1616, "red_wave\\ef_mon_explodngwave3.str"},
};

// family\S\S.str, and below "mineffect\" for the reduced files.
struct StrFamilyRow {
    // The id must not also appear in kStrPathFiles, because that table is searched first and would
    // hide this row.
    int32_t id;
    const char* family;
    // Serves twice, as the folder below the family and as the file's stem, so a file whose stem
    // differs from its folder cannot be written in this form and goes to kStrPathFiles.
    const char* name;
};

// Rows are grouped by family and not sorted by id: 1599 stands between 1261 and 1274. Two ids may
// share a file, as 1261 and 1599 do, and still differ in their other properties; only 1599 loops,
// for instance.
constexpr StrFamilyRow kStrFamilyFiles[] = {
    {1254, "new_meteostorm", "new_meteostorm"},
    {1255, "new_meteostorm", "new_meteostorm_bottom"},
    {1258, "new_adoramus", "new_adoramus"},
    {1259, "new_adoramus", "new_adoramus_bottom"},
    {1260, "quadvortex", "tetra_cast"},
    {1261, "quadvortex", "tetra_ball_00_core"},
    {1599, "quadvortex", "tetra_ball_00_core"},
    {1274, "new_crimsonrock", "new_crimsonrock"},
    {1275, "new_crimsonrock", "new_crimsonrock_bottom"},
    {1298, "new_crimsonrock", "new_crimsonrock_sub_explosion"},
    {1282, "new_diamonddust", "new_diamonddust"},
    {1283, "new_diamonddust", "new_diamonddust_bottom"},
    {1284, "new_diamonddust", "new_diamonddust_cast"},
    {1285, "new_severerainstorm", "new_severerainstorm_cast"},
    {1287, "new_secrament", "new_secrament"},
    {1295, "new_secrament", "new_secrament_aura"},
    {1288, "new_psychicwave", "new_psychicwave"},
    {1289, "new_psychicwave", "new_psychicwave_bottom"},
    {1290, "new_psychicwave", "new_psychicwave_cast"},
    {1293, "new_arrowstorm", "new_arrowstorm_00"},
    {1294, "new_arrowstorm", "new_arrowstorm_01"},
    {1296, "new_triangleshot", "new_triangleshot"},
    {1297, "new_triangleshot", "new_triangleshot_bottom"},
    {1299, "new_rollingcutter", "new_rollingcutter"},
    {1300, "new_rollingcutter", "new_rollingcutter_count_01"},
    {1301, "new_rollingcutter", "new_rollingcutter_count_02"},
    {1302, "new_rollingcutter", "new_rollingcutter_count_03"},
    {1303, "new_rollingcutter", "new_rollingcutter_count_04"},
    {1304, "new_rollingcutter", "new_rollingcutter_count_05"},
    {1305, "new_rollingcutter", "new_rollingcutter_count_06"},
    {1306, "new_rollingcutter", "new_rollingcutter_count_07"},
    {1307, "new_rollingcutter", "new_rollingcutter_count_08"},
    {1308, "new_rollingcutter", "new_rollingcutter_count_09"},
    {1309, "new_rollingcutter", "new_rollingcutter_count_10"},
    {1310, "new_rampageblaster", "new_rampageblaster"},
    {1311, "new_rampageblaster", "new_rampageblaster_bottom"},
    {1312, "new_peintbomb", "new_peintbomb"},
    {1313, "new_peintbomb", "new_peintbomb_bottom"},
    {1314, "new_crossripperslasher", "new_crossripperslasher"},
    {1315, "new_crossripperslasher", "new_crossripperslasher_clock_00"},
    {1316, "new_crossripperslasher", "new_crossripperslasher_clock_01"},
    {1317, "new_crossripperslasher", "new_crossripperslasher_clock_03"},
    {1318, "new_crossripperslasher", "new_crossripperslasher_clock_05"},
    {1319, "new_crossripperslasher", "new_crossripperslasher_clock_06"},
    {1320, "new_crossripperslasher", "new_crossripperslasher_clock_07"},
    {1321, "new_crossripperslasher", "new_crossripperslasher_clock_09"},
    {1322, "new_crossripperslasher", "new_crossripperslasher_clock_11"},
    {1347, "new_armscannon", "new_armscannon_01_clock_up"},
    {1348, "new_armscannon", "new_armscannon_01_clock_down"},
    {1349, "new_armscannon", "new_armscannon_05_clock_up"},
    {1350, "new_armscannon", "new_armscannon_05_clock_down"},
    {1351, "new_armscannon", "new_armscannon_07_clock_up"},
    {1352, "new_armscannon", "new_armscannon_07_clock_down"},
    {1353, "new_armscannon", "new_armscannon_11_clock_up"},
    {1354, "new_armscannon", "new_armscannon_11_clock_down"},
    {1355, "new_armscannon", "new_armscannon_explosion"},
    {1356, "new_armscannon", "new_armscannon_explosion_bottom"},
    {1384, "new_armscannon", "new_armscannon_cast"},
    {1385, "new_armscannon", "new_armscannon_cast_bottom"},
    {1358, "new_cart_cannon", "new_cart_cannon_explosion"},
    {1359, "new_cart_cannon", "new_cart_cannon_explosion_bottom"},
    {1360, "new_cart_cannon", "new_cart_cannon_fire"},
    {1361, "new_cart_cannon", "new_cart_cannon_fire_bottom"},
    {1422, "new_cart_cannon", "new_cart_cannon_cast"},
    {1423, "new_cart_cannon", "new_cart_cannon_cast_bottom"},
    {1363, "new_axetornado", "new_axetornado"},
    {1364, "new_axetornado", "new_axetornado_bottom"},
    {1365, "new_cart_tornado", "new_cart_tornado"},
    {1366, "new_cart_tornado", "new_cart_tornado_bottom"},
    {1367, "help_angel", "help_angel"},
    {1368, "help_angel", "help_angel_bottom"},
    {1369, "new_banishingpoint", "new_banishingpoint_target"},
    {1370, "new_banishingpoint", "new_banishingpoint_target_bottom"},
    {1371, "new_banishingpoint", "new_banishingpoint_cast"},
    {1372, "new_banishingpoint", "new_banishingpoint_cast_bottom"},
    {1373, "new_banishingpoint", "new_banishingpoint_01"},
    {1374, "new_banishingpoint", "new_banishingpoint_05"},
    {1375, "new_banishingpoint", "new_banishingpoint_07"},
    {1376, "new_banishingpoint", "new_banishingpoint_11"},
    {1378, "new_dragonbreath", "new_dragonbreath_bomb"},
    {1379, "new_dragonbreath", "new_dragonbreath_bomb_bottom"},
    {1380, "new_dragonbreath", "new_dragonbreath_01_clock"},
    {1381, "new_dragonbreath", "new_dragonbreath_05_clock"},
    {1382, "new_dragonbreath", "new_dragonbreath_07_clock"},
    {1383, "new_dragonbreath", "new_dragonbreath_11_clock"},
    {1386, "new_dragonbreath_water", "new_dragonbreath_water_bomb"},
    {1387, "new_dragonbreath_water", "new_dragonbreath_water_bomb_bottom"},
    {1388, "new_dragonbreath_water", "new_dragonbreath_water_01_clock"},
    {1389, "new_dragonbreath_water", "new_dragonbreath_water_05_clock"},
    {1390, "new_dragonbreath_water", "new_dragonbreath_water_07_clock"},
    {1391, "new_dragonbreath_water", "new_dragonbreath_water_11_clock"},
    {1400, "new_cannon_spear", "new_cannon_spear_12_clock"},
    {1401, "new_cannon_spear", "new_cannon_spear_01_clock"},
    {1402, "new_cannon_spear", "new_cannon_spear_03_clock"},
    {1403, "new_cannon_spear", "new_cannon_spear_05_clock"},
    {1404, "new_cannon_spear", "new_cannon_spear_06_clock"},
    {1405, "new_cannon_spear", "new_cannon_spear_07_clock"},
    {1406, "new_cannon_spear", "new_cannon_spear_09_clock"},
    {1407, "new_cannon_spear", "new_cannon_spear_11_clock"},
    {1408, "new_cannon_spear", "new_cannon_spear_bottom"},
    {1410, "new_hit", "new_basicattack"},
    {1411, "new_hit", "new_criticalattack"},
    {1413, "new_comet", "new_comet"},
    {1414, "new_comet", "new_comet_bottom"},
    {1415, "new_comet", "new_comet_cast_bottom"},
    {1416, "new_comet", "new_comet_sub_explosion"},
    {1417, "new_comet", "new_comet_sub_explosion_bottom"},
    {1421, "new_comet", "new_comet_cast"},
    {1446, "new_jackfrost", "new_jackfrost_cast"},
    {1596, "new_aromaoil", "new_aromaoil_bottom"},
    {1597, "new_bathfoam", "new_bathfoam"},
    {1598, "new_bathfoam", "new_bathfoam_bottom"},
    {1607, "grade_enchant", "new_intro"},
    {1608, "grade_enchant", "new_success"},
    {1609, "grade_enchant", "new_failed"},
};

// The prefix is left out of the rows and added by StrTableFile. Reduced files that break the
// pattern stand in kStrPathFiles with the prefix written out: 1461 has the folder
// new_rampageblaster but a file ending in _exp, and 1532 has one folder fewer. A reduced animation
// has an id of its own, such as 1428 beside 1258 for new_adoramus.
constexpr StrFamilyRow kStrReducedFiles[] = {
    {1428, "new_adoramus", "new_adoramus"},
    {1429, "new_adoramus", "new_adoramus_bottom"},
    {1430, "new_quadvortex", "new_quadvortex_cast"},
    {1431, "new_quadvortex", "new_quadvortex_ball_core"},
    {1432, "new_quadvortex", "new_quadvortex_fire"},
    {1433, "new_quadvortex", "new_quadvortex_water"},
    {1434, "new_quadvortex", "new_quadvortex_wind"},
    {1435, "new_quadvortex", "new_quadvortex_earth"},
    {1436, "new_quadvortex", "new_quadvortex_fire_bottom"},
    {1437, "new_quadvortex", "new_quadvortex_water_bottom"},
    {1438, "new_quadvortex", "new_quadvortex_wind_bottom"},
    {1439, "new_quadvortex", "new_quadvortex_earth_bottom"},
    {1440, "new_quadvortex", "new_quadvortex_ball_core_bottom"},
    {1441, "new_crimsonrock", "new_crimsonrock"},
    {1442, "new_crimsonrock", "new_crimsonrock_bottom"},
    {1450, "new_diamonddust", "new_diamonddust"},
    {1451, "new_diamonddust", "new_diamonddust_bottom"},
    {1452, "new_diamonddust", "new_diamonddust_cast"},
    {1453, "new_secrament", "new_secrament"},
    {1454, "new_psychicwave", "new_psychicwave"},
    {1455, "new_psychicwave", "new_psychicwave_bottom"},
    {1456, "new_psychicwave", "new_psychicwave_cast"},
    {1457, "new_arrowstorm", "new_arrowstorm_00"},
    {1458, "new_arrowstorm", "new_arrowstorm_01"},
    {1459, "new_triangleshot", "new_triangleshot"},
    {1460, "new_triangleshot", "new_triangleshot_bottom"},
    {1462, "new_rampageblaster", "new_rampageblaster_bottom"},
    {1463, "new_peintbomb", "new_peintbomb"},
    {1464, "new_peintbomb", "new_peintbomb_bottom"},
    {1467, "new_rollingcutter", "new_rollingcutter_count_01"},
    {1468, "new_rollingcutter", "new_rollingcutter_count_02"},
    {1469, "new_rollingcutter", "new_rollingcutter_count_03"},
    {1470, "new_rollingcutter", "new_rollingcutter_count_04"},
    {1471, "new_rollingcutter", "new_rollingcutter_count_05"},
    {1472, "new_rollingcutter", "new_rollingcutter_count_06"},
    {1473, "new_rollingcutter", "new_rollingcutter_count_07"},
    {1474, "new_rollingcutter", "new_rollingcutter_count_08"},
    {1475, "new_rollingcutter", "new_rollingcutter_count_09"},
    {1476, "new_rollingcutter", "new_rollingcutter_count_10"},
    {1477, "new_crossripperslasher", "new_crossripperslasher"},
    {1478, "new_crossripperslasher", "new_crossripperslasher_12"},
    {1479, "new_crossripperslasher", "new_crossripperslasher_01"},
    {1480, "new_crossripperslasher", "new_crossripperslasher_03"},
    {1481, "new_crossripperslasher", "new_crossripperslasher_05"},
    {1482, "new_crossripperslasher", "new_crossripperslasher_06"},
    {1483, "new_crossripperslasher", "new_crossripperslasher_07"},
    {1484, "new_crossripperslasher", "new_crossripperslasher_09"},
    {1485, "new_crossripperslasher", "new_crossripperslasher_11"},
    {1486, "new_armscannon", "new_armscannon_01"},
    {1487, "new_armscannon", "new_armscannon_05"},
    {1488, "new_armscannon", "new_armscannon_07"},
    {1489, "new_armscannon", "new_armscannon_11"},
    {1492, "new_armscannon", "new_armscannon_cast"},
    {1493, "new_armscannon", "new_armscannon_cast_bottom"},
    {1494, "new_axetornado", "new_axetornado"},
    {1495, "new_axetornado", "new_axetornado_bottom"},
    {1499, "new_cart_cannon", "new_cart_cannon_cast"},
    {1500, "new_cart_cannon", "new_cart_cannon_cast_bottom"},
    {1503, "new_banishingpoint", "new_banishingpoint_target"},
    {1504, "new_banishingpoint", "new_banishingpoint_target_bottom"},
    {1505, "new_banishingpoint", "new_banishingpoint_cast"},
    {1507, "new_banishingpoint", "new_banishingpoint_01"},
    {1508, "new_banishingpoint", "new_banishingpoint_05"},
    {1509, "new_banishingpoint", "new_banishingpoint_07"},
    {1510, "new_banishingpoint", "new_banishingpoint_11"},
    {1511, "new_cannonspear", "new_cannonspear_12"},
    {1512, "new_cannonspear", "new_cannonspear_01"},
    {1513, "new_cannonspear", "new_cannonspear_03"},
    {1514, "new_cannonspear", "new_cannonspear_05"},
    {1515, "new_cannonspear", "new_cannonspear_06"},
    {1516, "new_cannonspear", "new_cannonspear_07"},
    {1517, "new_cannonspear", "new_cannonspear_09"},
    {1518, "new_cannonspear", "new_cannonspear_11"},
    {1519, "new_cannonspear", "new_cannonspear_bottom"},
    {1520, "new_dragonbreath", "new_dragonbreath_fire_bomb"},
    {1521, "new_dragonbreath", "new_dragonbreath_fire_01"},
    {1522, "new_dragonbreath", "new_dragonbreath_fire_05"},
    {1523, "new_dragonbreath", "new_dragonbreath_fire_07"},
    {1524, "new_dragonbreath", "new_dragonbreath_fire_11"},
    {1526, "new_dragonbreath_water", "new_dragonbreath_water_bomb"},
    {1527, "new_dragonbreath_water", "new_dragonbreath_water_01"},
    {1528, "new_dragonbreath_water", "new_dragonbreath_water_05"},
    {1529, "new_dragonbreath_water", "new_dragonbreath_water_07"},
    {1530, "new_dragonbreath_water", "new_dragonbreath_water_11"},
    {1533, "new_severerainstorm", "new_severerainstorm_cast"},
    {1534, "new_comet", "new_comet"},
    {1535, "new_comet", "new_comet_bottom"},
    {1536, "new_comet", "new_comet_cast_bottom"},
    {1537, "new_comet", "new_comet_sub_explosion"},
    {1538, "new_comet", "new_comet_sub_explosion_bottom"},
    {1539, "new_comet", "new_comet_cast"},
    {1543, "new_jackfrost", "new_jackfrost_cast"},
};

// Path without the prefix, because StrFileOfId uses the same text for the ordinary and the reduced
// file of 1593.
constexpr const char* kStrReverberationFile = "new_reverberation\\new_reverberation_hit\\new_reverberation_hit.str";
// Ends in the separator, so a path can be appended directly. The whole-path rows in kStrPathFiles
// that name reduced files repeat this text and have to follow if it ever changes.
constexpr const char* kStrReducedPrefix = "mineffect\\";

// A sideways offset for a closed range of ids.
struct StrOffsetRow {
    int32_t first, last;
    float value;
};

// Ranges are grouped by value and sign, not by id, so a search must not stop at the first larger
// id. The ordinary arms cannon ids 1347 to 1354 and the reduced ones 1486 to 1489 carry matching
// values: 1.0 for the 01 and 05 directions, -1.0 for 07 and 11.
constexpr StrOffsetRow kStrHeadOffsetX[] = {
    {1035, 1036, 5.0f}, {1086, 1086, 8.0f},  {1219, 1219, 0.5f},  {1229, 1230, 1.0f},  {1347, 1350, 1.0f},
    {1486, 1487, 1.0f}, {1266, 1266, -0.5f}, {1269, 1269, -0.5f}, {1351, 1354, -1.0f}, {1488, 1489, -1.0f}};

// Like StrOffsetRow, but the value is a whole number.
struct StrAdjustRow {
    int32_t first, last;
    int32_t add;
};

// The ranges do not overlap, so the order of the rows does not affect the result; they are grouped
// by amount. Neighbouring ids can differ: 1266 to 1268 and 1270 to 1273 get -2, while 1269 has no
// row and gets 0, although it does have an x offset of -0.5.
constexpr StrAdjustRow kStrHeadAdjustY[] = {
    {1035, 1035, 5},   {1119, 1119, 5},   {1124, 1124, 8},   {1127, 1127, 8},   {1260, 1260, -2},
    {1266, 1268, -2},  {1270, 1273, -2},  {1277, 1277, -2},  {1595, 1598, -2},  {1593, 1593, -3},
    {1141, 1141, -4},  {1219, 1219, -4},  {1347, 1348, -4},  {1353, 1354, -4},  {1477, 1477, -4},
    {1486, 1486, -4},  {1489, 1489, -4},  {1085, 1085, -5},  {1089, 1089, -5},  {1091, 1091, -5},
    {1095, 1095, -5},  {1261, 1261, -5},  {1362, 1362, -5},  {1061, 1061, -6},  {1133, 1133, -6},
    {1142, 1142, -6},  {1218, 1218, -6},  {1221, 1221, -6},  {1229, 1230, -6},  {1238, 1238, -6},
    {1349, 1352, -6},  {1487, 1488, -6},  {1599, 1599, -6},  {1611, 1616, -6},  {1084, 1084, -7},
    {1068, 1068, -8},  {1083, 1083, -8},  {1090, 1090, -8},  {1098, 1098, -8},  {1102, 1103, -8},
    {1105, 1105, -8},  {1107, 1109, -8},  {1116, 1116, -8},  {1123, 1123, -8},  {1134, 1134, -8},
    {1136, 1136, -8},  {1138, 1139, -8},  {1220, 1220, -10}, {1239, 1239, -10}, {1243, 1243, -10},
    {1228, 1228, -16}};

// ---- Launch cues and render flags -------------------------------------------------

constexpr StrCue kStrHealCues[] = {{0, "_heal_effect.wav", 0, 0.0f}};
// In the cue lists here, entries whose first field is 0 name a sound file and entries whose first
// field is 1 have a null name. Code that plays a cue must look at the first field before it uses
// the name.
constexpr StrCue kStrDrainCues[] = {{0, "effect\\\xC8\xED\xB1\xE2.wav", 0, 0.0f}};
constexpr StrCue kStrHammerCues[] = {{0, "effect\\RL_HAMMER_OF_GOD.wav", 0, 0.0f}};
constexpr StrCue kStrStemSpearCues[] = {{0, "effect\\su_stemspear.wav", 0, 0.0f}};
constexpr StrCue kStrTunaBellyCues[] = {{0, "effect\\su_tunabelly.wav", 0, 0.0f}};
constexpr StrCue kStrScratchCues[] = {{0, "effect\\su_scratch.wav", 0, 0.0f}};
constexpr StrCue kStrScarCues[] = {{0, "effect\\su_scarofmiro.wav", 0, 0.0f}};
constexpr StrCue kStrPeckCues[] = {{0, "effect\\su_pickypeck.wav", 0, 0.0f}};
constexpr StrCue kStrShrimpCues[] = {{0, "effect\\su_brunchofshrimp.wav", 0, 0.0f}};
constexpr StrCue kStrGroomingCues[] = {{0, "effect\\su_grooming.wav", 0, 0.0f}};
constexpr StrCue kStrChatteringCues[] = {{0, "effect\\su_chattering.wav", 0, 0.0f}};
constexpr StrCue kStrHissCues[] = {{0, "effect\\su_hiss.wav", 0, 0.0f}};
constexpr StrCue kStrFlockCues[] = {{0, "effect\\su_powerofflock.wav", 0, 0.0f}};
constexpr StrCue kStrSpiritCues[] = {{0, "effect\\su_svg_spirit.wav", 0, 0.0f}};
// The one list whose last field is not 0; its row in kStrLaunchRows is also the one that sets
// oneIn.
constexpr StrCue kStrQuagmireCues[] = {{0, "effect\\wizard_quagmire.wav", 0, -100.0f}};
// Sixteen cues: eleven with a sound, whose third field climbs from 0 to 200, then five without
// one, at 50 to 250. Each group rises by itself but the list as a whole does not, as it drops from
// 200 back to 50. A reader must therefore go through all the entries and not stop at the first one
// that lies later. Equal values are allowed too: the first two sounds both have 0.
constexpr StrCue kStrCinnabarCues[] = {
    {0, "effect\\wizard_meteo.wav", 0, 0.0f},    {0, "effect\\hunter_blastmine.wav", 0, 0.0f},
    {0, "effect\\hunter_blastmine.wav", 10, 0.0f}, {0, "effect\\wizard_meteo.wav", 20, 0.0f},
    {0, "effect\\wizard_meteo.wav", 50, 0.0f},   {0, "effect\\wizard_meteo.wav", 80, 0.0f},
    {0, "effect\\wizard_meteo.wav", 100, 0.0f},  {0, "effect\\wizard_meteo.wav", 130, 0.0f},
    {0, "effect\\wizard_meteo.wav", 140, 0.0f},  {0, "effect\\wizard_meteo.wav", 180, 0.0f},
    {0, "effect\\wizard_meteo.wav", 200, 0.0f},  {1, nullptr, 50, 0.0f},
    {1, nullptr, 100, 0.0f},                     {1, nullptr, 150, 0.0f},
    {1, nullptr, 200, 0.0f},                     {1, nullptr, 250, 0.0f}};
// Mixes both sorts of cue: a sound at 0 and a nameless entry at 40.
constexpr StrCue kStrMeteorCues[] = {{0, "effect\\wizard_meteor.wav", 0, 0.0f}, {1, nullptr, 40, 0.0f}};
// This name has no "effect\\" folder in front, unlike most of the lists here. Names are stored as
// they stand, so the folder belongs in the string wherever one is needed.
constexpr StrCue kStrTitanCues[] = {{0, "ice_titan_attack.wav", 5, 0.0f}};
// Shared by 1408 and 1519, the ordinary and the reduced bottom part of the cannon spear, so a
// change here affects both.
constexpr StrCue kStrSpearHitCues[] = {{0, "effect\\EF_hit2.wav", 10, 0.0f}, {0, "effect\\EF_hit4.wav", 20, 0.0f}};
constexpr StrCue kStrHitCues[] = {{0, "effect\\EF_hit2.wav", 0, 0.0f}};
// Used by 1413 and 1534, the ordinary and the reduced comet. The upper part alone has the sound;
// the bottom parts 1414 and 1535 have no launch row and so start silently.
constexpr StrCue kStrCometCues[] = {
    {0, "effect\\g\xC5\xA9\xB7\xB9\xC0\xCC\xC1\xF6\xC0\xA7\xB5\xE5.wav", 0, 0.0f}};
constexpr StrCue kStrBeginSpellCues[] = {{0, "effect\\EF_BeginSpell.wav", 0, 0.0f}};
// Consists of a single nameless entry, so id 1609 launches with a cue but without a sound from
// this table.
constexpr StrCue kStrShakeAt180Cues[] = {{1, nullptr, 180, 0.0f}};

// What goes with the launch of a closed range of ids. The span does not own its cues; it points
// into the constexpr arrays above, which exist for the whole run of the program. A row must not be
// built on a temporary list.
struct StrLaunchRow {
    int32_t first, last;
    std::span<const StrCue> cues;
    // Three values occur in the table: 5, 13, which is 5 with the 8 bit added, and 517, which is 5
    // with the 512 bit added.
    int32_t renderFlags;
    // Left at 1 by every row except that of 1161, which sets 12. StrLaunchOfId passes the value on
    // and draws no random number itself.
    int32_t oneIn = 1;
};

// An id listed here never reaches kStrEarlyBlendIds, so bottom parts that have cues, such as 1364,
// 1408 and 1423, have to carry the flags 13 in their own row. The row for 1607 and 1608 has an
// empty cue list and exists for its flags 517. When an ordinary id gets a cue, check its reduced
// partner as well: 1364 goes with 1495, and 1423 with 1500.
constexpr StrLaunchRow kStrLaunchRows[] = {
    {204, 207, kStrHealCues, 5},         {210, 210, kStrHealCues, 5},       {208, 209, kStrDrainCues, 5},
    {211, 211, kStrDrainCues, 5},        {1062, 1062, kStrHammerCues, 5},   {1101, 1101, kStrStemSpearCues, 5},
    {1102, 1102, kStrTunaBellyCues, 5},  {1103, 1103, kStrScratchCues, 5},  {1107, 1107, kStrScarCues, 5},
    {1109, 1109, kStrPeckCues, 5},       {1116, 1116, kStrShrimpCues, 5},   {1123, 1123, kStrGroomingCues, 5},
    {1124, 1124, kStrChatteringCues, 5}, {1126, 1126, kStrHissCues, 5},     {1127, 1127, kStrFlockCues, 5},
    {1129, 1129, kStrSpiritCues, 5},     {1161, 1161, kStrQuagmireCues, 5, 12},
    {1162, 1162, kStrCinnabarCues, 5},   {1163, 1163, kStrMeteorCues, 5},   {1364, 1364, kStrTitanCues, 13},
    {1495, 1495, kStrTitanCues, 13},     {1408, 1408, kStrSpearHitCues, 13}, {1519, 1519, kStrSpearHitCues, 13},
    {1411, 1411, kStrHitCues, 5},        {1413, 1413, kStrCometCues, 5},    {1534, 1534, kStrCometCues, 5},
    {1423, 1423, kStrBeginSpellCues, 13}, {1500, 1500, kStrBeginSpellCues, 13}, {1607, 1608, {}, 517},
    {1609, 1609, kStrShakeAt180Cues, 517}};

// Ids without cues drawn in the earlier blended list (the lower halves of
// two-part animations among them).
constexpr StrIdRange kStrEarlyBlendIds[] = {
    {1255, 1255}, {1259, 1259}, {1270, 1273}, {1275, 1275}, {1277, 1277}, {1283, 1283}, {1284, 1284}, {1287, 1287},
    {1289, 1289}, {1290, 1290}, {1297, 1297}, {1311, 1311}, {1313, 1313}, {1348, 1348}, {1354, 1354}, {1356, 1356},
    {1359, 1359}, {1361, 1361}, {1366, 1366}, {1368, 1368}, {1370, 1370}, {1372, 1372}, {1379, 1379}, {1385, 1385},
    {1387, 1387}, {1414, 1414}, {1415, 1415}, {1417, 1417}, {1429, 1429}, {1436, 1440}, {1442, 1442}, {1451, 1453},
    {1455, 1455}, {1456, 1456}, {1460, 1460}, {1462, 1462}, {1464, 1464}, {1486, 1486}, {1489, 1489}, {1491, 1491},
    {1493, 1493}, {1497, 1497}, {1498, 1498}, {1502, 1502}, {1504, 1504}, {1506, 1506}, {1535, 1535}, {1536, 1536},
    {1538, 1538}, {1596, 1596}, {1598, 1598},
};

// For 1255 this gives "new_meteostorm\\new_meteostorm_bottom\\new_meteostorm_bottom.str". The
// first part is made a std::string because two plain character pointers cannot be joined with +.
std::string StrFamilyPath(const StrFamilyRow& row) {
    return std::string(row.family) + "\\" + row.name + "\\" + row.name + ".str";
}

// Searches the whole paths, then the families, then the reduced files. The three tables share no
// id, so the order matters only if a duplicate is added, in which case the earlier table wins. The
// scan is linear, which the unsorted family table requires.
std::string StrTableFile(int32_t id) {
    for (const StrPathRow& row : kStrPathFiles)
        if (row.id == id) return row.path;
    for (const StrFamilyRow& row : kStrFamilyFiles)
        if (row.id == id) return StrFamilyPath(row);
    // The prefix goes in front of the family, so 1428 becomes
    // "mineffect\\new_adoramus\\new_adoramus\\new_adoramus.str".
    for (const StrFamilyRow& row : kStrReducedFiles)
        if (row.id == id) return kStrReducedPrefix + StrFamilyPath(row);
    // An empty string means that no table has a file for the id. That is the answer for 1412, for
    // example, whose name can be set from outside: the effect-tool hooks do it with their code 47.
    return {};
}

}  // namespace

// Two ways to qualify: any id from kHatEffectBaseId upwards, without an upper limit, or one of the
// listed lower ids such as 1012. The four tests below all start with this one, so adding an id to
// kStrHatLikeIds also makes it owner-bound, looping, reused and head-placed.
bool IsStrHatLikeId(int32_t id) { return id >= kHatEffectBaseId || InStrRanges(kStrHatLikeIds, id); }
bool IsStrOwnerBoundId(int32_t id) { return IsStrHatLikeId(id) || InStrRanges(kStrOwnerBoundIds, id); }
bool IsStrLoopingId(int32_t id) { return IsStrHatLikeId(id) || InStrRanges(kStrLoopingIds, id); }
// A listed id that is not hat-like gets just this property. 1446 is reused and looping, but
// neither owner-bound nor head-placed.
bool IsStrReusedId(int32_t id) { return IsStrHatLikeId(id) || InStrRanges(kStrReusedIds, id); }
bool IsStrHeadPlacedId(int32_t id) { return IsStrHatLikeId(id) || InStrRanges(kStrHeadPlacedIds, id); }

// The computed names are settled before the tables are consulted. variant matters for 141 and 1163
// alone, and minEffect for 1593 alone: other reduced files have ids of their own, so asking for
// 1258 with minEffect set still gives the ordinary file.
std::string StrFileOfId(int32_t id, int32_t variant, bool minEffect) {
    // Large enough for the formats below: the longest, the meteor name, takes 22 fixed characters
    // plus at most 11 for the number. snprintf would cut a longer name and not write past the end.
    char name[64];
    if (id == 141 || id == 1163) {
        // With variant 2 this gives "Pneuma2.str" or "MeteorStorm\\meteor2.str". The variant is
        // not checked, so the caller has to pass a number for which a file exists.
        std::snprintf(name, sizeof name, id == 141 ? "Pneuma%d.str" : "MeteorStorm\\meteor%d.str", variant);
        return name;
    }
    if (id >= 1244 && id <= 1253) {
        // Ten ids count from 00 to 09, with the number used for both folder and file: 1244 gives
        // "test_effect\\00\\00.str" and 1253 gives "test_effect\\09\\09.str".
        std::snprintf(name, sizeof name, "test_effect\\%02d\\%02d.str", id - 1244, id - 1244);
        return name;
    }
    if (id == 1593) return minEffect ? std::string(kStrReducedPrefix) + kStrReverberationFile : kStrReverberationFile;
    // Ids in the hat range have no name here, and the tables need not be searched for them. The
    // hat-like ids below that range do go on to the tables, so 1012 yields "cloudh.str".
    if (id >= kHatEffectBaseId) return {};
    return StrTableFile(id);
}

// Collects the ids of the three file tables and of the computed ranges, in ascending order. Hat
// ids from kHatEffectBaseId on are not added as a range. Being listed does not promise a name:
// 1412 is included, yet StrFileOfId returns an empty string for it.
std::vector<int32_t> StrFixedIds() {
    std::vector<int32_t> ids;
    for (const StrPathRow& row : kStrPathFiles) ids.push_back(row.id);
    for (const StrFamilyRow& row : kStrFamilyFiles) ids.push_back(row.id);
    for (const StrFamilyRow& row : kStrReducedFiles) ids.push_back(row.id);
    // The computed ids have no rows with a path, so their ranges are expanded here. They add 14
    // ids, ten of them from 1244 to 1253. An id computed in StrFileOfId has to be in that list
    // too, or it would be absent from the result.
    for (const StrIdRange& r : kStrComputedIds)
        for (int32_t id = r.first; id <= r.last; ++id) ids.push_back(id);
    // Sorting is needed because the tables are appended one after another and the family rows are
    // out of order. It does not remove duplicates; each id appears once because no two of the
    // sources share one.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// For 1353 the row {1351, 1354} matches and gives -1. An id without a row gets 0, which looks the
// same as an offset of zero, so the result does not tell whether the id is placed at the head;
// IsStrHeadPlacedId answers that.
float StrHeadOffsetXOfId(int32_t id) {
    for (const StrOffsetRow& row : kStrHeadOffsetX)
        if (id >= row.first && id <= row.last) return row.value;
    return 0.0f;
}

// The amount is meant to be added, with its sign: 1353 yields -4 and 1124 yields 8. Ids without a
// row get 0.
int32_t StrHeadAdjustYOfId(int32_t id) {
    for (const StrAdjustRow& row : kStrHeadAdjustY)
        if (id >= row.first && id <= row.last) return row.add;
    return 0;
}

// Three steps in a fixed order: a launch row, then the early-blend list, then the defaults of
// StrLaunch. For 1255 no launch row matches, but the second list does, so it gets no cues and the
// flags 13. For 1364 the first step already answers with its cue and 13.
StrLaunch StrLaunchOfId(int32_t id) {
    for (const StrLaunchRow& row : kStrLaunchRows)
        if (id >= row.first && id <= row.last) return StrLaunch{row.cues, row.renderFlags, row.oneIn};
    // The three values are an empty cue list, the flags 13 and a oneIn of 1, the same as a row
    // without its own oneIn. An id that needs other flags has to get a launch row, as 1607 has.
    if (InStrRanges(kStrEarlyBlendIds, id)) return StrLaunch{{}, 13, 1};
    return StrLaunch{};
}

}  // namespace tal
