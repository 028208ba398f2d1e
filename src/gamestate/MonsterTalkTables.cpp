// The element names of the talk tables and the forms of address for a
// female owner.
#include "gamestate/MonsterTalkTables.h"

#include <algorithm>
#include <iterator>

namespace tal::monsters {

// PetTalkNameOf searches this table by halving, so a new row must go in at its place by id.
// Several ids may share a name, as 1056 and 1214 do. The names are looked up as written here,
// without the lower-casing that monster class names get, so their case must be kept.
const PetTalkName kPetTalkNames[] = {
    {1010, "kadalo"},
    {1011, "tanepe"},
    {1014, "homane"},
    {1019, "novida"},
    {1023, "pezuka"},
    {1026, "pedalo"},
    {1029, "sakusa"},
    {1031, "poglubby"},
    {1035, "taboru"},
    {1040, "KUMARU"},
    {1041, "kuzuku"},
    {1042, "peviru"},
    {1049, "teruka"},
    {1052, "talote"},
    {1056, "lomaru"},
    {1057, "vidari"},
    {1058, "nesape"},
    {1063, "kuneno"},
    {1077, "kanoho"},
    {1090, "nerubo"},
    {1096, "saviku"},
    {1101, "loruvi"},
    {1107, "tekulo"},
    {1109, "kaloma"},
    {1110, "miboru"},
    {1113, "miriho"},
    {1122, "teholo"},
    {1123, "sahoka"},
    {1125, "zurilo"},
    {1143, "SANEBO"},
    {1148, "NOPEPE"},
    {1150, "notebo"},
    {1155, "nekuri"},
    {1159, "bonone"},
    {1166, "rikuku"},
    {1167, "satami"},
    {1170, "tenemi"},
    {1179, "MIMIRU"},
    {1180, "pepete"},
    {1188, "bohone"},
    {1200, "mamate"},
    {1208, "manoho"},
    {1213, "tapeka"},
    {1214, "lomaru"},
    {1242, "ZULOKA"},
    {1245, "hololo"},
    {1275, "zuviru"},
    {1297, "zubosa"},
    {1299, "TEKUVI"},
    {1301, "kuhono"},
    {1307, "rimida"},
    {1369, "lomiho"},
    {1370, "SAMIKU"},
    {1374, "SAKAMA"},
    {1379, "SAHORU"},
    {1382, "zuviku"},
    {1385, "honori"},
    {1401, "TEDAPE"},
    {1404, "RUNOLO"},
    {1416, "RIMIMA"},
    {1495, "KUNEKA"},
    {1504, "MAMINE"},
    {1505, "MAKUVI"},
    {1512, "rinoku"},
    {1513, "KUTEMA"},
    {1519, "LOTADA"},
    {1586, "VINOMI"},
    {1622, "nekavi"},
    {1630, "KUSAVI"},
    {1631, "LOTADA"},
    {1632, "kunema"},
    {1735, "BOMIVI"},
    {1736, "TEBODA"},
    {1737, "BOKUHO"},
    {1773, "petalo"},
    {1782, "nekuma"},
    {1815, "lodano"},
    {1837, "KAVINO"},
    {1879, "DAHOLO"},
    {1894, "kukaku"},
    {1963, "TAKATA"},
    {2200, "KUKUSA"},
    {2210, "VIBOTA"},
    {2313, "NOTERI"},
    {2336, "MAKAZU"},
    {2398, "LITTLE_GLUBBY"},
    {2995, "katama"},
    {3257, "male_glubby"},
    {3258, "female_glubby"},
    {3261, "TETESA"},
    {3495, "nomazu"},
    {3496, "zusami"},
    {3636, "TETENE"},
    {3669, "dataku"},
    {3670, "bosavi"},
    {3731, "miviku"},
    {3790, "kazupe"},
    {3971, "kazuru"},
    {20338, "tesama"},
    {20373, "tesama"},
    {20420, "kurite"},
    {20423, "ruriku"},
    {20424, "notebo"},
    {20425, "bonone"},
    {20571, "ZUPEZU"},
    {20619, "ruloda"},
    {20696, "takate"},
    {20697, "kakuzu"},
};
// Counted here because the header declares the array without its size, so other files cannot apply
// std::size to it.
const size_t kPetTalkNameCount = std::size(kPetTalkNames);

// Father, elder brother (two forms), young master (four forms), mister;
// the repeated first pair is part of the table.
const AddressPair kFemaleAddressPairs[] = {
    {"\xBE\xC6\xBA\xFC", "\xBE\xF6\xB8\xB6"},
    {"\xC7\xFC\xB4\xD4", "\xB4\xA9\xB4\xD4"},
    {"\xBF\xC0\xBA\xFC", "\xBE\xF0\xB4\xCF"},
    {"\xB5\xB5\xB7\xC3\xB4\xD4", "\xBE\xC6\xB0\xA1\xBE\xBE"},
    {"\xC7\xFC\xBE\xBE", "\xBE\xC6\xB0\xA1\xBE\xBE"},
    {"\xB5\xB5\xB7\xC3\xB4\xD4\xC0\xBA", "\xBE\xC6\xB0\xA1\xBE\xBE\xB4\xC2"},
    {"\xB5\xB5\xB7\xC3\xB4\xD4\xC0\xBB", "\xBE\xC6\xB0\xA1\xBE\xBE\xB8\xA6"},
    {"\xB5\xB5\xB7\xC3\xB4\xD4\xB0\xFA", "\xBE\xC6\xB0\xA1\xBE\xBE\xBF\xCD"},
    {"\xBE\xC6\xBA\xFC", "\xBE\xF6\xB8\xB6"},
    {"\xBE\xC6\xBA\xFC", "\xBE\xF6\xB8\xB6"},
    {"\xBE\xC6\xBA\xFC", "\xBE\xF6\xB8\xB6"},
    {"\xBE\xC6\xBA\xFC", "\xBE\xF6\xB8\xB6"},
    {"\xBE\xC6\xBA\xFC", "\xBE\xF6\xB8\xB6"},
};
// Repeated rows are counted too, and FormatMonsterTalk runs through each of them.
const size_t kFemaleAddressPairCount = std::size(kFemaleAddressPairs);

// The search stops at the first row whose id is not below the job, which need not be the job's own
// row: 1012 stops at 1014 and so gets "glubby". A job above 20697 reaches the end, which is tested
// first because it must not be read.
const char* PetTalkNameOf(int job) {
    const PetTalkName* end = kPetTalkNames + kPetTalkNameCount;
    const PetTalkName* it =
        std::lower_bound(kPetTalkNames, end, job, [](const PetTalkName& e, int j) { return e.job < j; });
    return it != end && it->job == job ? it->name : "glubby";
}

// Covers 0 to 6: 4 gives "hp50" and 7 gives null, on which MakeMonsterTalk stops. The positions of
// the three skill names are tied to the range 1 to 3 tested there, so moving a name means changing
// that test as well.
const char* MonsterSituationName(int situation) {
    static constexpr const char* kNames[] = {"attack", "castskill", "useskill", "skillattacked",
                                             "hp50",   "hp25",      "dead"};
    // The names are string literals, so the returned pointer stays valid for the whole run.
    return situation >= 0 && size_t(situation) < std::size(kNames) ? kNames[situation] : nullptr;
}

// The position in the list is the situation number, so the order must stay even where it looks
// uneven: "perfor_s" is 5, but "perfor_1" to "perfor_3" are 7 to 9. From 11 on, and below 0, the
// name is "normal", so the result is never null.
const char* PetSituationName(int situation) {
    static constexpr const char* kNames[] = {"feeding",  "hunting",  "danger",   "dead",    "stand",  "perfor_s",
                                             "levelup",  "perfor_1", "perfor_2", "perfor_3", "connect"};
    return situation >= 0 && size_t(situation) < std::size(kNames) ? kNames[situation] : "normal";
}

// Grades run from 0 to 4, and one outside them reads as "hungry", the same as 0. These are element
// names to look up, not text to show, so their spelling has to agree with the data.
const char* HungerGradeName(int grade) {
    static constexpr const char* kNames[] = {"hungry", "bit_hungry", "noting", "full", "so_full"};
    return grade >= 0 && size_t(grade) < std::size(kNames) ? kNames[grade] : "hungry";
}

}  // namespace tal::monsters
