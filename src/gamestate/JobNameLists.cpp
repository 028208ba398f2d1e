// Job display names by class id (generated from the name lists).
#include "gamestate/JobNameLists.h"

#include <iterator>

namespace tal::looks {

// The base layer of the name table. BuildJobNameTable writes each row's word to every id from the
// first to the last number, both included, so {4088, 4095} names eight classes with one row. The
// rows do not overlap, so their order does not matter. An id without a row, such as 22 or 4053,
// keeps the filler name unless a later list names it. Names are not unique: 7 and 13 are both
// "Warden", so a name cannot be turned back into an id.
const JobWord kFixedJobNames[] = {
    {0, 0, "Initiate"}, {1, 1, "Bladesman"}, {2, 2, "Arcanist"}, {3, 3, "Bowyer"}, {4, 4, "Votary"},
    {5, 5, "Trader"}, {6, 6, "Cutpurse"}, {7, 7, "Warden"}, {8, 8, "Cleric"}, {9, 9, "Magus"}, {10, 10, "Forger"},
    {11, 11, "Tracker"}, {12, 12, "Shade"}, {13, 13, "Warden"}, {14, 14, "Templar"}, {15, 15, "Ascetic"},
    {16, 16, "Loremaster"}, {17, 17, "Rascal"}, {18, 18, "Distiller"}, {19, 19, "Skald"}, {20, 20, "Reveler"},
    {21, 21, "Templar"}, {23, 23, "Grand Initiate"}, {24, 24, "Pistoleer"}, {25, 25, "Nightblade"},
    {4001, 4001, "Initiate High"}, {4002, 4002, "Bladesman High"}, {4003, 4003, "Arcanist High"},
    {4004, 4004, "Bowyer High"}, {4005, 4005, "Votary High"}, {4006, 4006, "Trader High"},
    {4007, 4007, "Cutpurse High"}, {4008, 4008, "High Warden"}, {4009, 4009, "High Cleric"},
    {4010, 4010, "High Magus"}, {4011, 4011, "Brightforger"}, {4012, 4012, "Marksman"}, {4013, 4013, "Shade Lord"},
    {4014, 4014, "High Warden"}, {4015, 4015, "Paragon"}, {4016, 4016, "Grandmaster"}, {4017, 4017, "Archsage"},
    {4018, 4018, "Prowler"}, {4019, 4019, "Artificer"}, {4020, 4020, "Jester"}, {4021, 4021, "Wayfarer"},
    {4022, 4022, "Paragon"}, {4023, 4023, "Young"}, {4024, 4024, "Young Bladesman"}, {4025, 4025, "Young Arcanist"},
    {4026, 4026, "Young Bowyer"}, {4027, 4027, "Young Votary"}, {4028, 4028, "Young Trader"},
    {4029, 4029, "Young Cutpurse"}, {4030, 4030, "Young Warden"}, {4031, 4031, "Young Cleric"},
    {4032, 4032, "Young Magus"}, {4033, 4033, "Young Forger"}, {4034, 4034, "Young Tracker"},
    {4035, 4035, "Young Shade"}, {4036, 4036, "Young Warden"}, {4037, 4037, "Young Templar"},
    {4038, 4038, "Young Ascetic"}, {4039, 4039, "Young Loremaster"}, {4040, 4040, "Young Rascal"},
    {4041, 4041, "Young Distiller"}, {4042, 4042, "Young Skald"}, {4043, 4043, "Young Reveler"},
    {4044, 4044, "Young Templar"}, {4045, 4045, "Grand Youngling"}, {4046, 4046, "Stormfist Boy"},
    {4047, 4048, "Sun Duelist"}, {4049, 4049, "Spirit Binder"}, {4050, 4050, "Revenant"},
    {4051, 4051, "Doom Warden"}, {4052, 4052, "Shadow Gatherer"}, {4054, 4054, "Glyph Warden"},
    {4055, 4055, "Hexer"}, {4056, 4056, "Pathfinder"}, {4057, 4057, "Hierarch"}, {4058, 4058, "Machinist"},
    {4059, 4059, "Edge Shade"}, {4060, 4060, "Glyph Warden"}, {4061, 4061, "Hexer"}, {4062, 4062, "Pathfinder"},
    {4063, 4063, "Hierarch"}, {4064, 4064, "Machinist"}, {4065, 4065, "Edge Shade"}, {4066, 4066, "Crown Guard"},
    {4067, 4067, "Elementor"}, {4068, 4068, "Troubadour"}, {4069, 4069, "Drifter"}, {4070, 4070, "Brawler"},
    {4071, 4071, "Splicer"}, {4072, 4072, "Umbral Prowler"}, {4073, 4073, "Crown Guard"}, {4074, 4074, "Elementor"},
    {4075, 4075, "Troubadour"}, {4076, 4076, "Drifter"}, {4077, 4077, "Brawler"}, {4078, 4078, "Splicer"},
    {4079, 4079, "Umbral Prowler"}, {4080, 4081, "Glyph Warden"}, {4082, 4083, "Crown Guard"},
    {4084, 4085, "Pathfinder"}, {4086, 4087, "Machinist"}, {4088, 4095, "Glyph Warden"}, {4096, 4096, "Young Glyph"},
    {4097, 4097, "Young Hexer"}, {4098, 4098, "Young Pathfinder"}, {4099, 4099, "Young Hierarch"},
    {4100, 4100, "Young Machinist"}, {4101, 4101, "Young Edge"}, {4102, 4102, "Young Guard"},
    {4103, 4103, "Young Elementor"}, {4104, 4104, "Young Troubadour"}, {4105, 4105, "Young Drifter"},
    {4106, 4106, "Young Brawler"}, {4107, 4107, "Young Splicer"}, {4108, 4108, "Young Umbral"},
    {4109, 4109, "Young Glyph"}, {4110, 4110, "Young Guard"}, {4111, 4111, "Young Pathfinder"},
    {4112, 4112, "Young Machinist"}, {4190, 4190, "Grand Initiate"}, {4191, 4191, "Grand Youngling"},
    {4211, 4211, "Mirage"}, {4212, 4212, "Haze"}, {4215, 4215, "Renegade"}, {4218, 4218, "Caller"},
    {4220, 4220, "Young Caller"}, {4222, 4222, "Young Nightblade"}, {4223, 4223, "Young Mirage"},
    {4224, 4224, "Young Haze"}, {4225, 4225, "Young Stormfist"}, {4226, 4226, "Young Sun Duelist"},
    {4227, 4227, "Young Spirit Binder"}, {4228, 4228, "Young Pistoleer"}, {4229, 4229, "Young Renegade"},
    {4238, 4238, "Young Sun Duelist"}, {4239, 4239, "Sun Sovereign"}, {4240, 4240, "Spirit Reaper"},
    {4241, 4241, "Young Sun Sovereign"}, {4242, 4242, "Young Spirit Reaper"},
};
// The header declares the array without a length, so the count can be taken only here, where the
// rows are visible. It follows by itself when a row is added or removed.
const size_t kFixedJobNamesCount = std::size(kFixedJobNames);

// Homunculi, mercenary folders and mercenaries.
const JobWord kCompanionJobNames[] = {
    {6001, 6001, "ELWYN"}, {6002, 6002, "BRUMAR"}, {6003, 6003, "SKRIL"}, {6004, 6004, "MORVANE"},
    {6005, 6005, "ELWYN2"}, {6006, 6006, "BRUMAR2"}, {6007, 6007, "SKRIL2"}, {6008, 6008, "MORVANE2"},
    {6009, 6009, "ELWYN_H"}, {6010, 6010, "BRUMAR_H"}, {6011, 6011, "SKRIL_H"}, {6012, 6012, "MORVANE_H"},
    {6013, 6013, "ELWYN_H2"}, {6014, 6014, "BRUMAR_H2"}, {6015, 6015, "SKRIL_H2"}, {6016, 6016, "MORVANE_H2"},
    {6017, 6026, "\xBF\xA9\\\xC8\xB0\xBF\xEB\xBA\xB4"}, {6027, 6036, "\xB3\xB2\\\xC3\xA2\xBF\xEB\xBA\xB4"},
    {6037, 6046, "\xB3\xB2\\\xB0\xCB\xBF\xEB\xBA\xB4"}, {6048, 6048, "MER_ASTA"}, {6049, 6049, "MER_BRANN"},
    {6050, 6050, "MER_CORA"}, {6051, 6051, "MER_DAVIN"}, {6052, 6052, "MER_EDDA"},
};
// These rows are stored last, after the Lua names, and lie outside the id ranges asked from Lua.
// The three rows of ten ids hold a word with a backslash in it, and all ten ids of a row share it.
// There is no row for 6047, which keeps the filler name.
const size_t kCompanionJobNamesCount = std::size(kCompanionJobNames);

// Written over the fixed names for service type 0. 4243 has no row in the fixed list, so this is
// the list that names it. The female name of 4046 lives in a separate map and has to be replaced
// there too, which BuildJobNameTable does.
const JobWord kJobNamesService0[] = {
    {4046, 4046, "\xC7\xB3\xB1\xC7\xBC\xD2\xB3\xE2"}, {4047, 4048, "\xF9\xA6\xCF\xEB"},
    {4049, 4049, "\xBF\xB5\xC8\xA5\xB0\xE1\xBC\xD3\xBB\xE7"}, {4239, 4239, "\xC5\xC2\xBE\xE7\xC1\xA6"},
    {4240, 4240, "\xBF\xB5\xC8\xA5\xBC\xF6\xC8\xAE\xC0\xDA"}, {4243, 4243, "\xC5\xC2\xBE\xE7\xC1\xA6"},
};
const size_t kJobNamesService0Count = std::size(kJobNamesService0);

// Holds just the ids whose words differ for service type 1; the rest keep the fixed name, so 2
// becomes "Spellcaster" while 9 stays "Magus". Some rows depend on each other: 4020 takes over
// "Troubadour", which the fixed list gives to 4068 and 4075, and those two become "Virtuoso" so
// that the names stay apart.
const JobWord kJobNamesService1[] = {
    {2, 2, "Spellcaster"}, {4001, 4001, "High Initiate"}, {4002, 4002, "High Bladesman"},
    {4003, 4003, "High Spellcaster"}, {4004, 4004, "High Bowyer"}, {4005, 4005, "High Votary"},
    {4006, 4006, "High Trader"}, {4007, 4007, "High Cutpurse"}, {4011, 4011, "Masterforger"}, {4017, 4017, "Savant"},
    {4019, 4019, "Lifeshaper"}, {4020, 4020, "Troubadour"}, {4047, 4048, "Stormfist Master"},
    {4068, 4068, "Virtuoso"}, {4071, 4071, "Geneticist"}, {4075, 4075, "Virtuoso"}, {4078, 4078, "Geneticist"},
};
const size_t kJobNamesService1Count = std::size(kJobNamesService1);

// A single changed name, 4018 from "Prowler" to "Umbral", still kept as a list so that it goes
// through the same Store call as the others.
const JobWord kJobNamesService2[] = {
    {4018, 4018, "Umbral"},
};
const size_t kJobNamesService2Count = std::size(kJobNamesService2);

// Covers the four ids the fixed list calls "Templar" or "Young Templar". 14 and 21 share one name,
// as do 4037 and 4044, so a new word has to be entered in both rows of a pair.
const JobWord kJobNamesService6[] = {
    {14, 14, "Bulwark"}, {21, 21, "Bulwark"}, {4037, 4037, "Young Bulwark"}, {4044, 4044, "Young Bulwark"},
};
const size_t kJobNamesService6Count = std::size(kJobNamesService6);

// The same words as the service type 1 list has for these four ids, held as a second copy: a
// change meant for both services must be made twice. 4068 and 4075 are not replaced here, so they
// share "Troubadour" with 4020.
const JobWord kJobNamesService7[] = {
    {4011, 4011, "Masterforger"}, {4017, 4017, "Savant"}, {4019, 4019, "Lifeshaper"}, {4020, 4020, "Troubadour"},
};
const size_t kJobNamesService7Count = std::size(kJobNamesService7);

// Used for service type 19 and also for type 6, where it is stored after that type's own list. The
// two lists have no id in common, so neither undoes the other. Only 4 and 8 change; related ids
// such as 4005 "Votary High" and 4009 "High Cleric" keep the fixed words.
const JobWord kJobNamesService19[] = {
    {4, 4, "Mender"}, {8, 8, "Mystic"},
};
const size_t kJobNamesService19Count = std::size(kJobNamesService19);

}  // namespace tal::looks
