/*
 * Holds the constant list that ties skill-effect ids to their keyframe files, and a walk over the
 * names one entry can lead to. TalEffectStrFile searches the list by id and settles on one name
 * for a start, while ForEachStrFileName goes through all the choices of an entry without drawing a
 * number. Both read the marker, the random limit and the minimal name in the same way, so a change
 * to the meaning of a field has to be made in both. The table is an inline constant, so the files
 * that include it share one copy and nothing can alter it while the program runs.
 */
#pragma once
// The skill-effect ids that play a keyframe (.str) file, and its names: the
// table alone, so that what makes sample data can name every file too.

#include <string>

namespace tal {

// One row of the table. A row has a fixed name when randomMax is 0 and a numbered family of files
// when it is above 0; the minimal name, if there is one, replaces either kind. The row for 25, for
// example, stands for Firewall1.str and Firewall2.str, and the row for 10 for Maemor.str or, with
// minimal effects, memor_min.str. The rows are filled by position, so a new field in the middle
// would shift the values of all of them.
struct StrFilesEntry {
    // The search key. Ids must rise from row to row without repeats: the lookup is a binary
    // search, which can miss rows that are out of order and would only find the first of two equal
    // ids. Gaps are fine and mean that the id has no file. Several ids may share a file, as 130,
    // 250 and 369 do with TwoHand.str.
    int effectId;
    // Must not be null, because it is turned into a std::string without a test. Only the first
    // "%d" is replaced, and only when randomMax is above 0; otherwise it would stay in the name as
    // it is. Korean names are written as byte escapes, so they do not depend on the encoding of
    // the source. The dot that follows them is no hex digit and ends the last escape, but a digit
    // or a letter from a to f there would need a split literal.
    const char* name;
    // "%d" in the name takes a random number 1..randomMax.
    int randomMax;
    // Used instead of the name while the minimal-effects option is on.
    const char* minimalName;
    // Plays after the first one, so the 10 of id 1021 stands for eleven plays in all and 0 for a
    // single play. The lookup copies it to the result whichever name is chosen, so the minimal
    // file is repeated as often as the full one.
    int repeats;
};

// Sorted by effect id.
inline constexpr StrFilesEntry kStrFilesTable[] = {
    {10, "Maemor.str", 0, "memor_min.str", 0},
    {13, "SafetyWall.str", 0, nullptr, 0},
    {23, "StoneCurse.str", 0, nullptr, 0},
    {25, "Firewall%d.str", 2, nullptr, 0},
    {29, "Lightning.str", 0, nullptr, 0},
    {30, "ThunderStorm.str", 0, nullptr, 0},
    {40, "Cross.str", 0, nullptr, 0},
    {41, "Angelus.str", 0, "jong_mini.str", 0},
    {49, "FireHit%d.str", 3, nullptr, 0},
    {52, "WindHit%d.str", 3, nullptr, 0},
    {64, "ArrowShot.str", 0, nullptr, 0},
    {65, "Invenom.str", 0, nullptr, 0},
    {66, "Cure.str", 0, "cure_min.str", 0},
    {67, "Provoke.str", 0, nullptr, 0},
    {68, "Mvp.str", 0, nullptr, 0},
    {69, "SkidTrap.str", 0, nullptr, 0},
    {70, "Brandish.str", 0, nullptr, 0},
    {75, "Gloria.str", 0, "gloria_min.str", 0},
    {76, "Magnificat.str", 0, "magnificat_min.str", 0},
    {77, "Resurrection.str", 0, "resurrection_min.str", 0},
    {78, "Recovery.str", 0, nullptr, 0},
    {83, "Sanctuary.str", 0, nullptr, 0},
    {84, "Impositio.str", 0, nullptr, 0},
    {85, "LexAeterna.str", 0, "lexaeterna_min.str", 0},
    {86, "Aspersio.str", 0, nullptr, 0},
    {87, "LexDivina.str", 0, nullptr, 0},
    {88, "Suffragium.str", 0, "suffragium_min.str", 0},
    {89, "FrostGale.str", 0, nullptr, 0},
    {90, "Lord.str", 0, nullptr, 0},
    {91, "Benedictio.str", 0, nullptr, 0},
    {92, "Meteor%d.str", 3, nullptr, 0},
    {95, "Quagmire.str", 0, nullptr, 0},
    {96, "FirePillar.str", 0, nullptr, 0},
    {97, "FirePillarBomb.str", 0, nullptr, 0},
    {101, "RepairWeapon.str", 0, nullptr, 0},
    {102, "CrashEarth.str", 0, nullptr, 0},
    {103, "WeaponPerfection.str", 0, "WeaponPerfection_min.str", 0},
    {104, "MaximizePower.str", 0, "maximize_min.str", 0},
    {106, "BlastMine.str", 0, nullptr, 0},
    {107, "Claymore.str", 0, nullptr, 0},
    {108, "Freezing.str", 0, nullptr, 0},
    {109, "Bubble%d.str", 4, nullptr, 0},
    {110, "GasPush.str", 0, nullptr, 0},
    {111, "Spring.str", 0, nullptr, 0},
    {112, "Kyrie.str", 0, "kyrie_min.str", 0},
    {113, "Magnus.str", 0, nullptr, 0},
    {124, "VenomDust.str", 0, nullptr, 0},
    {126, "PoisonReact_1st.str", 0, nullptr, 0},
    {127, "PoisonReact.str", 0, nullptr, 0},
    {129, "VenomSplasher.str", 0, nullptr, 0},
    {130, "TwoHand.str", 0, nullptr, 0},
    {131, "AutoCounter.str", 0, nullptr, 0},
    {133, "Freeze.str", 0, nullptr, 0},
    {134, "Freezed.str", 0, nullptr, 0},
    {135, "IceCrash.str", 0, nullptr, 0},
    {136, "slowp.str", 0, nullptr, 0},
    {139, "SandMan.str", 0, nullptr, 0},
    {141, "Pneuma%d.str", 3, nullptr, 0},
    {143, "SonicBlow.str", 0, nullptr, 0},
    {144, "Brandish2.str", 0, nullptr, 0},
    {145, "ShockWave.str", 0, nullptr, 0},
    {146, "ShockWaveHit.str", 0, nullptr, 0},
    {147, "EarthHit.str", 0, nullptr, 0},
    {148, "Pierce.str", 0, nullptr, 0},
    {149, "Bowling.str", 0, nullptr, 0},
    {150, "SpearStab.str", 0, nullptr, 0},
    {151, "SpearBoomerang.str", 0, nullptr, 0},
    {152, "HolyHit.str", 0, nullptr, 0},
    {153, "Concentration.str", 0, nullptr, 0},
    {154, "bs_RefineSuccess.str", 0, nullptr, 0},
    {155, "bs_RefineFailed.str", 0, nullptr, 0},
    {156, "JobChange.str", 0, nullptr, 0},
    {157, "LevelUP.str", 0, nullptr, 0},
    {158, "JobLvUP.str", 0, nullptr, 0},
    {167, "TamingSuccess.str", 0, nullptr, 0},
    {168, "TamingFailed.str", 0, nullptr, 0},
    {169, "EnergyCoat.str", 0, nullptr, 0},
    {170, "CartRevolution.str", 0, nullptr, 0},
    {181, "MentalBreak.str", 0, nullptr, 0},
    {182, "magical.str", 0, nullptr, 0},
    {183, "sui_explosion.str", 0, nullptr, 0},
    {185, "suicide.str", 0, nullptr, 0},
    {186, "yunta_1.str", 0, nullptr, 0},
    {187, "yunta_2.str", 0, nullptr, 0},
    {188, "yunta_3.str", 0, nullptr, 0},
    {189, "yunta_4.str", 0, nullptr, 0},
    {190, "yunta_5.str", 0, nullptr, 0},
    {191, "homing.str", 0, nullptr, 0},
    {192, "poison.str", 0, nullptr, 0},
    {193, "silence.str", 0, nullptr, 0},
    {194, "stun.str", 0, nullptr, 0},
    {195, "StoneCurse.str", 0, nullptr, 0},
    {197, "sleep.str", 0, nullptr, 0},
    {199, "Pong%d.str", 3, nullptr, 0},
    {204, "\xbb\xa1\xb0\xa3\xc6\xf7\xbc\xc7.str", 0, nullptr, 0},  // 빨간포션.str
    {205, "\xc1\xd6\xc8\xab\xc6\xf7\xbc\xc7.str", 0, nullptr, 0},  // 주홍포션.str
    {206, "\xb3\xeb\xb6\xf5\xc6\xf7\xbc\xc7.str", 0, nullptr, 0},  // 노란포션.str
    {207, "\xc7\xcf\xbe\xe1\xc6\xf7\xbc\xc7.str", 0, nullptr, 0},  // 하얀포션.str
    {208, "\xc6\xc4\xb6\xf5\xc6\xf7\xbc\xc7.str", 0, nullptr, 0},  // 파란포션.str
    {209, "\xc3\xca\xb7\xcf\xc6\xf7\xbc\xc7.str", 0, nullptr, 0},  // 초록포션.str
    {210, "fruit.str", 0, nullptr, 0},
    {211, "fruit_.str", 0, nullptr, 0},
    {213, "Deffender.str", 0, nullptr, 0},
    {214, "Keeping.str", 0, nullptr, 0},
    {218, "\xc1\xfd\xc1\xdf.str", 0, nullptr, 0},  // 집중.str
    {219, "\xb0\xa2\xbc\xba.str", 0, nullptr, 0},  // 각성.str
    {220, "\xb9\xf6\xbc\xad\xc5\xa9.str", 0, nullptr, 0},  // 버서크.str
    {234, "spell.str", 0, nullptr, 0},
    {235, "\xb5\xf0\xbd\xba\xc6\xe7.str", 0, nullptr, 0},  // 디스펠.str
    {244, "\xb8\xc5\xc1\xf7\xb7\xce\xb5\xe5.str", 0, nullptr, 0},  // 매직로드.str
    {245, "holy_cross.str", 0, nullptr, 0},
    {246, "shield_charge.str", 0, nullptr, 0},
    {248, "providence.str", 0, nullptr, 0},
    {250, "TwoHand.str", 0, nullptr, 0},
    {251, "devotion.str", 0, nullptr, 0},
    {255, "enc_fire.str", 0, nullptr, 0},
    {256, "enc_ice.str", 0, nullptr, 0},
    {257, "enc_wind.str", 0, nullptr, 0},
    {258, "enc_earth.str", 0, nullptr, 0},
    {268, "steal_coin.str", 0, nullptr, 0},
    {269, "strip_weapon.str", 0, nullptr, 0},
    {270, "strip_shield.str", 0, nullptr, 0},
    {271, "strip_armor.str", 0, nullptr, 0},
    {272, "strip_helm.str", 0, nullptr, 0},
    {273, "\xbf\xac\xc8\xaf.str", 0, nullptr, 0},  // 연환.str
    {305, "p_success.str", 0, nullptr, 0},
    {306, "p_failed.str", 0, nullptr, 0},
    {311, "loud.str", 0, nullptr, 0},
    {315, "SafetyWall.str", 0, nullptr, 0},
    {337, "JobLvUP.str", 0, nullptr, 0},
    {369, "TwoHand.str", 0, nullptr, 0},
    {371, "angel.str", 0, nullptr, 0},
    {372, "devil.str", 0, nullptr, 0},
    {390, "melt.str", 0, nullptr, 0},
    {391, "cart.str", 0, nullptr, 0},
    {392, "sword.str", 0, nullptr, 0},
    {406, "\xbc\xd2\xbf\xef\xb9\xf8.str", 0, nullptr, 0},  // 소울번.str
    {407, "\xbb\xe7\xb6\xf7\xc8\xbf\xb0\xfa.str", 0, nullptr, 0},  // 사람효과.str
    {440, "asum.str", 0, nullptr, 0},
    {491, "\xc2\xfd\xbd\xd2\xb6\xb1.str", 0, nullptr, 0},  // 찹쌀떡.str
    {492, "ramadan.str", 0, nullptr, 0},
    {507, "mapae.str", 0, nullptr, 0},
    {508, "itempokjuk.str", 0, nullptr, 0},
    {565, "moonlight_1.str", 0, nullptr, 0},
    {566, "moonlight_2.str", 0, nullptr, 0},
    {567, "moonlight_3.str", 0, nullptr, 0},
    {568, "h_levelup.str", 0, nullptr, 0},
    {569, "defense.str", 0, nullptr, 0},
    {593, "food_str.str", 0, nullptr, 0},
    {594, "food_int.str", 0, nullptr, 0},
    {595, "food_vit.str", 0, nullptr, 0},
    {596, "food_agi.str", 0, nullptr, 0},
    {597, "food_dex.str", 0, nullptr, 0},
    {598, "food_luk.str", 0, nullptr, 0},
    {603, "FireHit%d.str", 3, nullptr, 0},
    {608, "cook_suc.str", 0, nullptr, 0},
    {609, "cook_fail.str", 0, nullptr, 0},
    {612, "itempokjuk.str", 0, nullptr, 0},
    {635, "fire dragon.str", 0, nullptr, 0},
    {636, "icy.str", 0, nullptr, 0},
    {646, "\xc6\xae\xb7\xa2\xc5\xb7.str", 0, nullptr, 0},  // 트랙킹.str
    {649, "\xba\xd2\xbd\xba\xbe\xc6\xc0\xcc.str", 0, nullptr, 0},  // 불스아이.str
    {668, "dfear.str", 0, nullptr, 0},
    {669, "wideb.str", 0, nullptr, 0},
    {670, "dfear.str", 0, nullptr, 0},
    {677, "cwound.str", 0, nullptr, 0},
    {699, "flower_leaf.str", 0, nullptr, 0},
    {704, "mobile_ef02.str", 0, nullptr, 0},
    {705, "mobile_ef01.str", 0, nullptr, 0},
    {706, "mobile_ef03.str", 0, nullptr, 0},
    {708, "storm_min.str", 0, nullptr, 0},
    {709, "pokjuk_jap.str", 0, nullptr, 0},
    {717, "Angelus.str", 0, "jong_mini.str", 0},
    {721, "ado.str", 0, nullptr, 0},
    {722, "\xc0\xcc\xb1\xd7\xb4\xcf\xbc\xc7\xba\xea\xb7\xb9\xc0\xcc\xc5\xa9.str", 0, nullptr, 0},  // 이그니션브레이크.str
    {727, "crimson_r.str", 0, nullptr, 0},
    {728, "hell_in.str", 0, nullptr, 0},
    {731, "dragon_h.str", 0, nullptr, 0},
    {734, "chainlight.str", 0, nullptr, 0},
    {745, "aimed.str", 0, nullptr, 0},
    {746, "arrowstorm.str", 0, nullptr, 0},
    {747, "laulamus.str", 0, nullptr, 0},
    {748, "lauagnus.str", 0, nullptr, 0},
    {749, "mil_shield.str", 0, nullptr, 0},
    {750, "Concentration.str", 0, nullptr, 0},
    {756, "\xb9\xf6\xbc\xad\xc5\xa9.str", 0, nullptr, 0},  // 버서크.str
    {795, "powerswing.str", 0, nullptr, 0},
    {813, "enervation.str", 0, nullptr, 0},
    {814, "groomy.str", 0, nullptr, 0},
    {815, "ignorance.str", 0, nullptr, 0},
    {816, "laziness.str", 0, nullptr, 0},
    {817, "unlucky.str", 0, nullptr, 0},
    {818, "weakness.str", 0, nullptr, 0},
    {920, "Firewall_per.str", 0, nullptr, 0},
    {926, "hunter_shockwave_blue.str", 0, nullptr, 0},
    {959, "poison_mist.str", 0, nullptr, 0},
    {960, "eraser_cutter.str", 0, nullptr, 0},
    {964, "lava_slide.str", 0, nullptr, 0},
    {965, "sonic_claw.str", 0, nullptr, 0},
    {966, "tinder.str", 0, nullptr, 0},
    {967, "mid_frenzy.str", 0, nullptr, 0},
    {975, "vash00.str", 0, nullptr, 0},
    {987, "qmx2011.str", 0, nullptr, 0},
    {988, "qmx2011_2.str", 0, nullptr, 0},
    {1006, "100.str", 0, nullptr, 0},
    {1015, "rune_success.str", 0, nullptr, 0},
    {1016, "rune_fail.str", 0, nullptr, 0},
    {1017, "changematerial_su.str", 0, nullptr, 0},
    {1018, "changematerial_fa.str", 0, nullptr, 0},
    {1019, "Guardian.str", 0, nullptr, 0},
    {1020, "bubble%d_1.str", 4, nullptr, 0},
    {1021, "dust.str", 0, nullptr, 10},
    {1029, "dancingblade.str", 0, nullptr, 0},
    {1031, "INVINCIBLEOFF2.str", 0, nullptr, 0},
    {1033, "devil.str", 0, nullptr, 0},
    {1040, "gc_darkcrow.str", 0, nullptr, 9999},
    {1042, "all_full_throttle.str", 0, nullptr, 0},
    {1043, "sr_flashcombo.str", 0, nullptr, 0},
    {1044, "rk_luxanima.str", 0, nullptr, 0},
    {1046, "so_elemental_shield.str", 0, nullptr, 0},
    {1047, "AB_OFFERTORIUM.str", 0, nullptr, 0},
    {1048, "WL_TELEKINESIS_INTENSE.str", 0, nullptr, 9999},
    {1049, "GN_ILLUSIONDOPING.str", 0, nullptr, 0},
    {1050, "NC_MAGMA_ERUPTION.str", 0, nullptr, 9999},
    {1055, "chill.str", 0, nullptr, 9999},
    {1057, "AB_OFFERTORIUM_ring.str", 0, nullptr, 9999},
};

// Every name the entry can load: each number its "%d" takes, and the
// minimal-effects file.
template <class Visit>
void ForEachStrFileName(const StrFilesEntry& entry, Visit&& visit) {
    // Copied into a string once, so that the marker can be searched for and each numbered name can
    // start from the untouched original.
    const std::string name = entry.name;
    // The position is the same for all numbers and is found only once. The marker need not stand
    // at the end: in "bubble%d_1.str" it is at 6, and the "_1" after it is kept.
    const size_t at = name.find("%d");
    // Both conditions are needed. Without a marker the replacement would have no valid position,
    // and with a limit of 0 there is no number to put in, so in either case the name is visited
    // once as it stands.
    if (entry.randomMax > 0 && at != std::string::npos) {
        // Numbers run from 1 up to and including randomMax, so id 49 gives FireHit1.str,
        // FireHit2.str and FireHit3.str. Each pass works on a fresh copy, since replacing the
        // marker in the original would leave none for the next number. That copy is gone once the
        // call returns, so a visitor that wants to keep the name must copy it and not hold a
        // reference.
        for (int n = 1; n <= entry.randomMax; ++n) visit(std::string(name).replace(at, 2, std::to_string(n)));
    } else {
        // Here the visitor gets a constant string, in the loop above a changeable one and below a
        // temporary. It therefore has to take its argument by value or by constant reference; a
        // plain reference would not compile.
        visit(name);
    }
    // Comes in addition to the names above and after them, so id 41 gives Angelus.str and then
    // jong_mini.str. A minimal name is visited exactly as written, without a search for a marker.
    // Walking the whole table can bring the same name more than once, for example both of these
    // again at id 717, so a visitor that needs each file a single time must drop the repeats
    // itself.
    if (entry.minimalName) visit(std::string(entry.minimalName));
}

}  // namespace tal
