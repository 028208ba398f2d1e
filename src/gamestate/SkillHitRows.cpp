/*
 * Maps a skill id to a fixed list of effects, sounds and screen shakes for its hit. Small
 * constexpr builders turn each entry of a static table into plain Step values, so the table holds
 * data and no behaviour. The first lookup flattens the table into an index of id and row pointer,
 * sorted by id, and later lookups search that index by halving. Nothing here plays a step: the
 * caller gets a pointer to the row and walks its steps in order.
 */
#include "gamestate/SkillHitRows.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tal::skillhit {
namespace {

// Short forms of the messages for use in the rows. Msg::None has no short form because the
// builders below fill it in when an argument is left out.
constexpr Msg L = Msg::Level;
constexpr Msg ToT = Msg::ToTarget;
constexpr Msg ToS = Msg::ToSource;
constexpr Msg ToP = Msg::ToPoint;

// The two messages keep their order: S(148, L, ToS) becomes {Source, 148, Level, ToSource,
// nullptr}, while S(265, ToT, L) puts ToTarget first. With one argument the second message stays
// None.
constexpr Step S(int id, Msg a = Msg::None, Msg b = Msg::None) { return {Act::Source, id, a, b, nullptr}; }
constexpr Step T(int id, Msg a = Msg::None, Msg b = Msg::None) { return {Act::Target, id, a, b, nullptr}; }
// Takes one message at most, unlike S and T; the second is fixed to None.
constexpr Step P(int id, Msg a = Msg::None) { return {Act::Player, id, a, Msg::None, nullptr}; }
// This builder and the two dummy builders take no message, so a row can't ask for one on these
// kinds of step.
constexpr Step ActorFx(int id) { return {Act::ActorEffect, id, Msg::None, Msg::None, nullptr}; }
constexpr Step DummyAtSource(int id) { return {Act::DummyAtSource, id, Msg::None, Msg::None, nullptr}; }
constexpr Step DummyAtTarget(int id) { return {Act::DummyAtTarget, id, Msg::None, Msg::None, nullptr}; }
// The step keeps only the pointer, so the name must outlive the table. String literals do; a
// buffer built at run time might not. The id stays 0 because a sound is picked by name alone.
constexpr Step Wave(const char* name) { return {Act::Wave, 0, Msg::None, Msg::None, name}; }
// A constant and not a function, since a shake has nothing to set; rows therefore write it without
// parentheses.
constexpr Step Shake{Act::Shake, 0, Msg::None, Msg::None, nullptr};

// Wave names in the client's code page.
constexpr const char* kAsuraWave = "effect\\mon_\xbe\xc6\xbc\xf6\xb6\xf3 \xc6\xd0\xc8\xb2\xb1\xc7.wav";
// The bytes are written as hex escapes so that the encoding of the source file can't change them.
// A hex escape runs on for as long as hex digits follow, so a name that continues with 0-9 or a-f
// right after an escape has to be split into two literals. Here each run of escapes ends at a dot,
// a space, a backslash or the closing quote.
constexpr const char* kPoisonBusterWave = "effect\\S\xc6\xf7\xc0\xcc\xc1\xf0\xb9\xf6\xbd\xba\xc5\xcd.wav";
constexpr const char* kChiBlastWave = "effect\\\xb1\xe2\xb0\xf8\xc6\xf7.wav";
constexpr const char* kDragonFistWave = "effect\\mon_\xb8\xcd\xb7\xe6\xb0\xfa\xb0\xad.wav";
constexpr const char* kTigerFistWave = "effect\\\xb8\xcd\xc8\xa3\xb0\xe6\xc6\xc4\xbb\xea.wav";
constexpr const char* kDrainWave = "effect\\\xc8\xed\xb1\xe2.wav";
constexpr const char* kFingerWave = "effect\\mon_\xc5\xba\xc1\xf6\xbd\xc5\xc5\xeb.wav";
constexpr const char* kFireCircleWave = "effect\\\xc8\xad\xbf\xb0\xc1\xf8.wav";
constexpr const char* kFireDragonWave = "effect\\\xc6\xf8\xbf\xb0\xb7\xe6.wav";

// Slots a row leaves out are filled with defaults: {{253, 338}, {T(245)}} has skills {253, 338, 0}
// and five trailing steps with Act::None. A row may use all six steps, as 2324 does, and then no
// None step follows, so a reader must also stop at kMaxSteps. A seventh step or a fourth id does
// not compile until the array sizes in the header grow. The order of the rows is free because the
// index is sorted, but the order of steps within a row is the order of showing.
const Row kRows[] = {
    {{14}, {T(26, L)}},
    {{15}, {S(27, ToT)}},
    {{17}, {S(24, ToT)}},
    {{19}, {T(31, L)}},
    {{20}, {T(29, L)}},
    {{21}, {T(30)}},
    {{28}, {T(320)}},
    {{56}, {S(148, L, ToS)}},
    {{57}, {T(70, ToT)}},
    {{58}, {S(150, ToT)}},
    {{59}, {S(80, ToT), S(151, ToS)}},
    {{62}, {S(149, ToS)}},
    {{77}, {S(82, ToT)}},
    {{84}, {S(93, ToT)}},
    {{86}, {S(117, ToT)}},
    {{90}, {T(79, ToT)}},
    {{136}, {S(121, ToT), S(143, ToS)}},
    {{137}, {S(123, ToT)}},
    {{149}, {T(310)}},
    {{152}, {ActorFx(308)}},
    {{153}, {S(170)}},
    {{160}, {S(80, ToT)}},
    {{212}, {S(275, ToT)}},
    {{219}, {P(227, ToS)}},
    {{230}, {ActorFx(298)}},
    {{250}, {T(246)}},
    {{251}, {S(249, ToT)}},
    {{253, 338}, {T(245)}},
    {{254}, {S(226)}},
    {{263}, {S(329, ToT)}},
    {{266}, {S(264, ToT), S(267, ToT)}},
    {{267}, {S(265, ToT, L)}},
    {{271}, {Shake, Wave(kAsuraWave), T(266)}},
    {{337}, {S(494, ToT)}},
    {{339}, {S(450)}},
    {{341}, {S(93, ToT)}},
    {{344}, {T(271)}},
    {{345}, {T(272)}},
    {{346}, {T(270)}},
    {{365}, {T(380)}},
    {{367}, {T(365)}},
    {{368}, {S(366)}},
    {{379}, {S(361, ToT)}},
    {{381}, {T(387)}},
    {{382}, {S(388, ToT)}},
    {{394}, {S(393, ToT)}},
    {{397}, {T(339)}},
    {{398}, {S(399)}},
    {{399}, {S(400)}},
    {{400}, {T(401)}},
    {{415}, {T(413), T(431)}},
    {{417}, {T(466), T(429)}},
    {{419, 2580}, {T(415), T(430, ToS)}},
    {{421, 2023}, {S(457), S(439, ToT), T(458)}},
    {{467}, {S(547, ToT), T(550)}},
    {{468}, {S(555, ToT), T(429)}},
    {{469}, {T(425), S(553, ToP), T(431), T(554)}},
    {{480}, {T(520)}},
    {{485}, {T(518)}},
    {{490}, {DummyAtTarget(537)}},
    {{501}, {T(548)}},
    {{502}, {T(648)}},
    {{503}, {T(649)}},
    {{507}, {T(644)}},
    {{512}, {T(647)}},
    {{514}, {S(623, ToT)}},
    {{515}, {T(643)}},
    {{518}, {T(628)}},
    {{519}, {S(584, ToT)}},
    {{520}, {S(645, ToT)}},
    {{523}, {ActorFx(613)}},
    {{524}, {ActorFx(614)}},
    {{525}, {ActorFx(615)}},
    {{526}, {ActorFx(616)}},
    {{528}, {T(632)}},
    {{530}, {T(630)}},
    {{534}, {T(618)}},
    {{537}, {T(619, ToT)}},
    {{540}, {S(621, ToP, L)}},
    {{542}, {S(624, ToT)}},
    {{544}, {T(633)}},
    {{653, 750}, {S(666)}},
    {{654}, {Wave("effect\\EF_FireWall.wav")}},
    {{659}, {S(668)}},
    {{661, 712}, {S(409)}},
    {{665, 756}, {S(669)}},
    {{666, 759}, {Wave("_stonecurse.wav")}},
    {{667, 762}, {Wave("amon_ra_die01.wav"), S(670)}},
    {{668, 760}, {Wave("effect\\widesleep.wav")}},
    {{669}, {S(22)}},
    {{672}, {T(676)}},
    {{673}, {T(677)}},
    {{674}, {P(227, ToT)}},
    {{675}, {S(214)}},
    {{676}, {S(675)}},
    {{714}, {T(1029)}},
    {{715}, {T(1030), T(1030, ToS), Wave("effect\\LG_CANNONSPEAR.wav")}},
    {{716}, {S(1032)}},
    {{731, 2008, 5004}, {Wave("dragon_breath.wav")}},
    {{732, 2284}, {P(807, ToS)}},
    {{737, 2321}, {S(58)}},
    {{742, 2448}, {Wave(kPoisonBusterWave), T(923)}},
    {{1004}, {ActorFx(600)}},
    {{2002}, {Wave(kChiBlastWave), S(832, ToT)}},
    {{2004}, {S(723, ToT), S(835, ToT)}},
    {{2012}, {Shake, T(589), Wave("_enemy_hit_wind2.wav")}},
    {{2022}, {S(768), S(834), S(121, ToT), S(143, ToS), S(836, ToT)}},
    {{2030}, {T(770, ToT)}},
    {{2031}, {S(768), T(589), Wave("effect\\EF_PoisonAttack.wav")}},
    {{2034}, {S(768), Wave(kDragonFistWave), S(773)}},
    {{2038}, {Wave("effect\\AB_judex.wav"), T(718)}},
    {{2055, 2056}, {S(265, ToT, L)}},
    {{2202}, {T(730), P(798, ToT)}},
    {{2212}, {T(728), T(800)}},
    {{2214, 2215}, {T(734)}},
    {{2218}, {S(804, ToT)}},
    {{2225}, {T(49)}},
    {{2226}, {T(52)}},
    {{2227}, {T(51)}},
    {{2228}, {T(147)}},
    {{2236}, {T(745)}},
    {{2237}, {S(750)}},
    {{2243}, {Wave("wug_strike.wav")}},
    {{2244}, {Wave("wug_bite.wav")}},
    {{2246}, {Wave("were_wolf_attack.wav")}},
    {{2256}, {Wave(kTigerFistWave), S(806, ToT)}},
    {{2257}, {Shake, Wave(kTigerFistWave)}},
    {{2258}, {S(776)}},
    {{2270}, {S(780), S(794)}},
    {{2271}, {T(786)}},
    {{2272}, {S(781)}},
    {{2278}, {S(774, ToT)}},
    {{2279}, {T(795)}},
    {{2309}, {Shake, S(905), Wave("effect\\LG_TRAMPLE.wav")}},
    {{2310}, {S(906)}},
    {{2312}, {S(907, ToT)}},
    {{2314}, {S(58), S(377), Wave("effect\\LG_RAGEBURST.wav")}},
    {{2322}, {T(91)}},
    {{2323}, {S(886), DummyAtSource(142), Wave("effect\\LG_EARTHDRIVE.wav")}},
    {{2324}, {S(886), T(886), T(899), T(894), T(906), Wave("effect\\LG_HESPERUSLIT.wav")}},
    {{2326}, {S(885), S(886), Wave("effect\\SR_DRAGONCOMBO.wav")}},
    {{2336}, {S(457), S(886), S(893, ToT), T(458), Wave("effect\\SR_KNUCKLEARROW.wav")}},
    {{2340}, {S(886), Wave(kDrainWave)}},
    {{2343}, {S(886), S(885), Wave("effect\\SR_GATEOFHELL.wav")}},
    {{2344}, {S(885), S(886), Wave(kFingerWave)}},
    {{2413}, {S(854, ToT), Wave("effect\\metalic.wav")}},
    {{2414}, {T(1569), T(1594), Wave("effect\\REVERBERATION.wav")}},
    {{2426}, {S(863, ToT), Shake, T(466), Wave("effect\\LG_EARTHDRIVE.wav")}},
    {{2429}, {T(869, ToT), T(425), Wave("effect\\metalic.wav")}},
    {{2593}, {T(1224), T(429)}},
    {{2604}, {T(425), S(1206, ToP), T(431), T(417)}},
    {{8009}, {T(565)}},
    {{8012}, {T(567), T(425)}},
    {{8024}, {T(960)}},
    {{8025}, {S(1082, ToT)}},
    {{8028}, {T(965)}},
    {{8030}, {T(967)}},
    {{8036, 8037, 8038}, {T(966)}},
    {{8241}, {T(1031)}},
    {{8401}, {T(252), T(336)}},
    {{8404}, {S(441), T(441)}},
    {{8407}, {T(389)}},
    {{8410}, {S(214), T(214)}},
    {{8413}, {Wave("effect\\EF_FireWall.wav"), S(936), T(956)}},
    {{8414}, {Wave("effect\\ef_firehit.wav"), S(936), T(958)}},
    {{8415}, {Wave("effect\\EF_FireArrow1.wav"), S(936), Shake, T(955)}},
    {{8416}, {Wave("effect\\EF_FrostDiver2.wav"), S(886), T(949)}},
    {{8417}, {Wave("effect\\EF_FrostDiver.wav"), S(886), T(954)}},
    {{8418}, {Wave("effect\\EF_IceArrow1.wav"), S(886), S(894), T(952)}},
    {{8419}, {Wave("effect\\EF_ThunderStorm.wav"), S(937), T(947)}},
    {{8420}, {Wave("effect\\EF_LightBolt1.wav"), S(937), T(948)}},
    {{8421}, {Wave("effect\\EF_LightBolt3.wav"), S(937), Shake, T(951)}},
    {{8422}, {Wave("_stonecurse.wav"), S(938), T(957)}},
    {{8423}, {Wave("evil_cloud_hermit_attack.wav"), S(938), T(953)}},
    {{8424}, {Wave("effect\\wizard_earthspike.wav"), S(938), Shake, T(950)}},
    {{8425}, {T(31, L)}},
    {{8426}, {Wave(kFireCircleWave), S(24), T(17, ToT)}},
    {{8428}, {T(901), T(17), Wave(kFireDragonWave)}},
    {{8430}, {T(26, L)}},
    {{8431}, {T(941)}},
    {{8433}, {T(942), S(439, ToT)}},
    {{8434}, {Wave(kChiBlastWave), S(943, ToT)}},
    {{8437}, {Wave(kTigerFistWave), S(935, ToT)}},
    {{8442}, {T(944)}},
};

using Index = std::vector<std::pair<int, const Row*>>;

// Makes one entry per skill id, not per row, so ids that share a row lead to the same pointer:
// 8036, 8037 and 8038 give three entries for one Row.
Index BuildIndex() {
    Index index;
    // The loop variable must stay a reference. The index stores its address, and the address of a
    // copy would dangle after each pass, while kRows lives as long as the program. Unused id slots
    // hold 0 and are skipped, or 0 would become a findable skill.
    for (const Row& row : kRows)
        for (int skill : row.skills)
            if (skill != 0) index.emplace_back(skill, &row);
    // The search in FindRow relies on this order. Keep each id in one row only: std::sort does not
    // preserve the order of equal keys, so with a repeated id it would be open which row is found.
    std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return index;
}

}  // namespace

const Row* FindRow(int skillId) {
    // Built on the first call and kept from then on. The language guarantees that this happens
    // once even if several threads make the first call together, and the index is only read
    // afterwards.
    static const Index index = BuildIndex();
    // Finds the first entry whose id is not below skillId. This may be a larger id, so the result
    // still has to be compared.
    auto it = std::lower_bound(index.begin(), index.end(), skillId,
                               [](const std::pair<int, const Row*>& e, int id) { return e.first < id; });
    // For 338 the search stops on 338 itself and gives the row shared with 253. For 16 it stops on
    // 17, the ids differ and the answer is null. An id above 8442 reaches the end, which must be
    // tested before the entry is read. Zero and negative ids stop on 14 and also give null.
    return it != index.end() && it->first == skillId ? it->second : nullptr;
}

}  // namespace tal::skillhit
