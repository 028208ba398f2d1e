/*
 * Builds a read-only table that tells, for a skill id, which effects, sounds, messages, motions
 * and special cases go with its use. Small builder functions each fill one Step, four Add
 * functions group the steps into rows, and BuildRows joins those rows in a fixed order. FindRow is
 * the way in: its first call builds the rows and then an index from skill id to row number, and
 * later calls just read both. Nothing is played or drawn here; a row is plain data for its reader
 * to carry out. The order of rows matters when ids repeat, and the order of steps matters wherever
 * an effect is stopped and started again.
 */
#include "mode/game/packets/SkillUseRows.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tal::skilluse {
namespace {

// A list of ids; a negative entry closes a range opened by the one before.
std::vector<uint16_t> Ids(const std::vector<int>& list) {
    // Worked example: {234, -237} first stores 234, then the negative entry adds 235, 236 and 237,
    // so four ids come out. The opening id is stored by its own entry, which is why the loop
    // starts one past it.
    std::vector<uint16_t> ids;
    // With this start value a list that opens with a negative entry would run from id 1, so a
    // range needs its first id written before it.
    int last = 0;
    for (int v : list) {
        if (v < 0)
            for (int id = last + 1; id <= -v; ++id) ids.push_back(static_cast<uint16_t>(id));
        else
            ids.push_back(static_cast<uint16_t>(v));
        // The end of a range is remembered as a positive id, so a second negative entry would
        // carry on from there: {5, -7, -9} gives 5 to 9 without repeats. A range whose end is not
        // above the previous id adds nothing.
        last = v < 0 ? -v : v;
    }
    return ids;
}

// Builder for an effect tied to an actor. It is the one builder that sets both the point and the
// guard, so rows call it directly when the guard must differ from Own, as skill 318 does with
// SourceIsPlayer.
Step On(Who who, int id, Point point = Point::None, Guard guard = Guard::Own) {
    Step s;
    s.op = Op::Effect;
    s.who = who;
    s.id = id;
    s.point = point;
    s.guard = guard;
    return s;
}
// The shorthands for source, target and player keep the Own guard. The owner and the point are
// independent: T(1052, ToS) for skill 722 puts the effect on the target but hands it the source's
// position.
Step S(int id, Point point = Point::None) { return On(Who::Source, id, point); }
Step T(int id, Point point = Point::None) { return On(Who::Target, id, point); }
Step P(int id, Point point = Point::None) { return On(Who::Player, id, point); }
// General builder for operations that need just an actor and a number. Fields it does not touch,
// the guard among them, keep the defaults of Step, unlike On, which writes the guard each time.
// What the number means depends on the operation: an effect, a message, a motion index or a tick
// count.
Step Of(Op op, Who who, int id) {
    Step s;
    s.op = op;
    s.who = who;
    s.id = id;
    return s;
}
// Stopping is a step of its own, so a restart is written as a pair, stop first and start second.
// With the two swapped, the stop would hit the effect that was just started.
Step StopS(int id) { return Of(Op::Stop, Who::Source, id); }
Step StopT(int id) { return Of(Op::Stop, Who::Target, id); }
// A separate operation from Stop. The rows use it to clear one effect after another has been
// started: skills 426, 2581 and 5023 start 446 and then clear 445, while 2564 starts 446 and
// clears 1072.
Step StopAllS(int id) { return Of(Op::StopAll, Who::Source, id); }
// Uses an operation that is conditional on the effect not being there yet, so a repeated notice
// should not stack copies. The rows for skills 395 and 2054 rely on it; a plain S or T carries no
// such condition.
Step OnceIf(Who who, int id, Point point = Point::None) {
    Step s = Of(Op::EffectIfNone, who, id);
    s.point = point;
    return s;
}
// An effect-manager effect: owner (None for none), where it starts, the
// minimal-effects id.
Step Obj(int id, Who owner, Where where, int minId = 0) {
    // Point and guard keep their defaults here, because the place of an object is given by the
    // where field instead. The value and withTarget fields are also left alone; ObjParam fills
    // them for the few objects that need them.
    Step s;
    s.op = Op::Object;
    s.who = owner;
    s.id = id;
    s.where = where;
    // Zero, the default argument, stands for having no separate id for minimal effects. The storm
    // skills and skills 2476 and 2515 pass a real one.
    s.minId = minId;
    return s;
}
// No actor is stored for a sound. The guard says which actors must be there, and the vector says
// how the position is worked out, so the two have to agree: a vector between source and target
// needs a guard that covers both.
Step Wave(const char* name, Guard guard, Vec vec = Vec::Listener) {
    Step s;
    s.op = Op::Wave;
    s.wave = name;
    s.guard = guard;
    s.vec = vec;
    return s;
}
// The last letter of these four picks the guard: S for the source, T for the target, A for no
// condition and B for both actors. The vector defaults to the listener, so a row names one just
// when the sound should come from elsewhere.
Step WaveS(const char* name, Vec vec = Vec::Listener) { return Wave(name, Guard::Source, vec); }
Step WaveT(const char* name, Vec vec = Vec::Listener) { return Wave(name, Guard::Target, vec); }
Step WaveA(const char* name, Vec vec = Vec::Listener) { return Wave(name, Guard::Always, vec); }
Step WaveB(const char* name, Vec vec = Vec::Listener) { return Wave(name, Guard::Both, vec); }
// Like a sound, a shake has a guard but no actor. Skill 444 passes Always and so shakes without
// any actor, while skill 472 passes Target.
Step Shake(Guard guard) {
    Step s;
    s.op = Op::Shake;
    s.guard = guard;
    return s;
}
// The number is a position in TimedMotions, counted from zero, not a motion id. The rows use 0 to
// 6, which matches the seven entries there, so a new index needs a new entry first.
Step Motion(int index) { return Of(Op::Motion, Who::Source, index); }
// The tick count travels in the id field. Where a row has both, as for skills 270 and 318, the
// interval is listed before the motion.
Step Interval(int ticks) { return Of(Op::Interval, Who::Source, ticks); }
// The message number goes into the id and its parameter into arg. For skill 1011,
// Message(Who::Source, 21, 30) gives id 21 and arg 30; with no parameter arg is 0.
Step Message(Who who, int msg, int p1 = 0) {
    Step s = Of(Op::Message, who, msg);
    s.arg = p1;
    return s;
}
// The number to show is not known while the table is built, so the step stores where to take it
// from: skill 9 uses Level and skill 335 uses Raw. The id is unused and set to 0.
Step Number(Value value, uint32_t colour) {
    Step s = Of(Op::Number, Who::Target, 0);
    s.value = value;
    // The colours have their top bit set, so as an int they become negative. The bits are kept,
    // and a reader has to cast arg back to uint32_t before using it as a colour.
    s.arg = static_cast<int>(colour);
    return s;
}
// The arg matters together with Value::Fixed: skills 446 and 2481 pass Fixed and 4. Skill 231
// passes Level, so its arg stays at 0.
Step Fx(int id, Value value, int arg = 0) {
    Step s = Of(Op::ActorFx, Who::None, id);
    s.value = value;
    s.arg = arg;
    return s;
}
// The enumerator is stored as an int in the id field, so the reader must cast it back to Special.
// Since a case is an ordinary step, it can share a row with others, as the cannon case of skill
// 2477 does with its sound.
Step Case(Special special) { return Of(Op::Special, Who::None, static_cast<int>(special)); }
Step Scatter(int id) { return Of(Op::Scatter, Who::Target, id); }

constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
// Short names for the points keep the rows on one line. The two Pos points stand for a place and
// the two Id points for an actor's id, so they are not interchangeable.
constexpr Point ToT = Point::TargetPos;
constexpr Point ToS = Point::SourcePos;
constexpr Point TId = Point::TargetId;
constexpr Point SId = Point::SourceId;

// The row asks for no actor as a whole; the Own guard that On sets by default is the step's sole
// condition. The list is taken by value and moved, which saves a copy for the temporaries passed
// in.
Row Simple(std::vector<uint16_t> skills, Who who, int effect) { return {std::move(skills), Need::None, {On(who, effect)}}; }

// The rows of one effect on the target or on the source, and the restarts.
void AddSimpleRows(std::vector<Row>& rows) {
    // The skills are in the notation of Ids, so a negative entry is a range end here too. They
    // stay as int because uint16_t could not hold the sign.
    struct One {
        std::vector<int> skills;
        int effect;
    };
    // Skills that share an effect share an entry: 29, 690, 2042 and 8240 all lead to effect 37. To
    // give one of them another effect, take it out of the list and add an entry of its own.
    const One onTarget[] = {
        {{6}, 67}, {{29, 690, 2042, 8240}, 37}, {{30}, 38}, {{34, 689, 2041, 8239}, 42}, {{35}, 66}, {{50}, 18},
        {{53}, 21}, {{66}, 84}, {{67}, 88}, {{68}, 86}, {{72}, 78}, {{76, 2057}, 87}, {{78, 727, 5072}, 85},
        {{88}, 28}, {{108}, 101}, {{112}, 103}, {{138, 141}, 125}, {{139}, 126}, {{215, 343}, 269}, {{216}, 270},
        {{217}, 271}, {{218}, 272}, {{234, -237}, 300}, {{256}, 248}, {{277}, 234}, {{280, 1018}, 255},
        {{281, 1008}, 256}, {{282, 1019}, 257}, {{283, 1017}, 258}, {{289, 746}, 235}, {{342}, 453}, {{402}, 403},
        {{408}, 408}, {{536}, 635}, {{693}, 699}, {{694}, 91}, {{771}, 1600}, {{1005}, 602}, {{2045}, 112},
        {{2052}, 753}, {{2207}, 797}, {{2275}, 785}, {{5009}, 1043},
    };
    const One onSource[] = {
        {{7}, 17}, {{8}, 11}, {{31}, 39}, {{32}, 40}, {{33}, 41}, {{45}, 153}, {{73, 8238}, 112}, {{74, 8222}, 76},
        {{75}, 75}, {{81}, 62}, {{111, 459}, 98}, {{114}, 104}, {{142, 2016}, 309}, {{155}, 311}, {{157}, 169},
        {{162}, 174}, {{163}, 177}, {{164}, 173}, {{165}, 175}, {{166}, 179}, {{167}, 178}, {{168}, 172},
        {{169}, 176}, {{173, 724, 2267, 8016}, 183}, {{196}, 215}, {{201}, 214}, {{205}, 213}, {{214}, 276},
        {{252}, 252}, {{255}, 251}, {{257, 8219}, 222}, {{262}, 253}, {{276}, 244}, {{304, 5068}, 848},
        {{317, 325}, 843}, {{319}, 844}, {{350, 506}, 456}, {{373}, 383}, {{378}, 493}, {{380}, 386}, {{383}, 389},
        {{384}, 390}, {{390}, 392}, {{403, 8004}, 505}, {{406}, 409}, {{413}, 435}, {{475}, 496}, {{504}, 625},
        {{505, 517}, 626}, {{516}, 637}, {{539}, 636}, {{541}, 622}, {{578}, 220}, {{716, 717}, 1032},
        {{718}, 1033}, {{719}, 25}, {{721}, 1053}, {{1002}, 599}, {{2003}, 441}, {{2005}, 724}, {{2027}, 771},
        {{2046}, 725}, {{2209}, 799}, {{2262}, 777}, {{2268}, 779}, {{2325}, 910}, {{2429}, 842}, {{2461}, 934},
        {{5005}, 1044}, {{5008}, 1046}, {{5011}, 1047}, {{5014, 5071}, 1042}, {{8008}, 571},
        {{8010, 8011}, 564}, {{8026}, 961}, {{8039}, 962},
    };
    // Each entry becomes two steps, so skill 60 or 495 stops effect 130 on the source and then
    // starts it again. Listed under onSource instead, it would start without the stop.
    const One restart[] = {{{60, 495}, 130}, {{113, 486}, 128}, {{258}, 250}, {{357}, 369}};
    // Each entry becomes one row, however many skills it lists, and the index later points all of
    // those ids at that same row.
    for (const One& o : onTarget) rows.push_back(Simple(Ids(o.skills), Who::Target, o.effect));
    for (const One& o : onSource) rows.push_back(Simple(Ids(o.skills), Who::Source, o.effect));
    for (const One& o : restart) rows.push_back({Ids(o.skills), Need::None, {StopS(o.effect), S(o.effect)}});
}

// Sounds and several effects.
void AddSoundRows(std::vector<Row>& rows) {
    struct SongRow {
        int skill;
        const char* wave;
        int effect;
    };
    // File names with bytes outside ASCII are written as hex escapes, which keeps them independent
    // of the source file's encoding. A hex escape takes in every hex digit that follows it, so a
    // name with a digit or a letter from a to f right after such a byte must be split into two
    // literals.
    const SongRow songs[] = {
        {306, "effect\\\xC0\xDA\xC0\xE5\xB0\xA1.wav", 845}, {307, "effect\\\xB1\xE8\xBC\xAD\xB9\xE6\xB5\xB7.wav", 842},
        {308, "effect\\\xBF\xB5\xBF\xF8\xC0\xC7 \xC8\xA5\xB5\xB7.wav", 844}, {309, "effect\\\xC0\xFC\xC0\xE5\xC0\xC7.wav", 842},
        {310, "effect\\\xB4\xCF\xBA\xA7\xB7\xEE\xB0\xD5\xC0\xC7 \xB9\xDD\xC1\xF6.wav", 842}, {311, "effect\\\xB7\xCE\xC5\xB0.wav", 845},
        {312, "effect\\\xBD\xC9\xBF\xAC\xBC\xD3\xC0\xB8\xB7\xCE.wav", 842}, {313, "effect\\\xBA\xD2\xBB\xE7\xBD\xC5.wav", 842},
        {320, "effect\\\xBC\xAE\xBE\xE7\xC0\xC7 \xBE\xEE\xBD\xD8\xBD\xC5.wav", 840}, {321, "effect\\\xBA\xEA\xB6\xF3\xB1\xE2\xC0\xC7 \xBD\xC3.wav", 843},
        {322, "effect\\\xC0\xCC\xB5\xD0\xC0\xC7 \xBB\xE7\xB0\xFA.wav", 841}, {327, "effect\\\xC8\xEF\xBE\xF3\xB0\xC5\xB8\xB2.wav", 844},
        {328, "effect\\\xB3\xAA\xB8\xA6\xC0\xD8\xC1\xF6\xB8\xBB\xBE\xC6\xBF\xE4.wav", 844}, {329, "effect\\\xC7\xE0\xBF\xEE\xC0\xC7.wav", 840},
        {330, "effect\\\xB4\xE7\xBD\xC5\xC0\xBB \xC0\xA7\xC7\xD1 \xBC\xAD\xBA\xF1\xBD\xBA.wav", 840}, {487, "effect\\ac_concentration.wav", 843},
    };
    // The sound has no condition, but the effect needs its source. With the source gone, the guard
    // on the effect does not hold back the sound.
    for (const SongRow& s : songs) rows.push_back({Ids({s.skill}), Need::None, {WaveA(s.wave), S(s.effect)}});

    // A sound alone, played whether or not the caster is in sight.
    const std::pair<int, const char*> always[] = {
        {488, "effect\\\xC7\xEC\xB8\xA3\xB8\xF0\xB5\xE5\xC0\xC7 \xC1\xF6\xC6\xCE\xC0\xCC.wav"}, {500, "effect\\\xC7\xC3\xB8\xB3.wav"}, {508, "effect\\\xC5\xA9\xB7\xA1\xC4\xBF.wav"},
        {527, "effect\\\xB4\xD9\xB4\xD9\xB9\xCC\xB5\xDA\xC1\xFD\xB1\xE2.wav"}, {2240, "wolf_attack.wav"}, {2241, "wolf_stand.wav"},
        {2285, "effect\\reproduce.wav"}, {2286, "effect\\autoshadow.wav"}, {2290, "effect\\invisibility.wav"},
        {2482, "effect\\G\xB0\xA1\xBD\xC3\xB3\xAA\xB9\xAB\xB5\xA3.wav"},
    };
    for (const auto& [skill, wave] : always) rows.push_back({Ids({skill}), Need::None, {WaveA(wave)}});
    // A sound alone, when the caster is in sight.
    const std::pair<std::vector<int>, const char*> bySource[] = {
        {{692}, "effect\\2008cat.wav"}, {{695}, "dream_device_edq.wav"},
        {{743, 2035}, "effect\\HALLUCINATIONWALK.wav"}, {{1013}, "effect\\ef_entry.wav"},
        {{2053}, "effect\\\xB9\xD9\xBD\xC7\xB8\xAE\xC4\xAB.wav"}, {{2206}, "effect\\wl_recognizedspell.wav"},
    };
    for (const auto& [skills, wave] : bySource) rows.push_back({Ids(skills), Need::None, {WaveS(wave)}});
    // The caster's effect 886 and a sound.
    const std::pair<std::vector<int>, const char*> mark886[] = {
        {{730}, "effect\\SR_CURSEDCIRCLE.wav"}, {{2311, 2313}, "effect\\LG_REFLECTDAMAGE.wav"},
        {{2315}, "effect\\LG_SHIELDSPELL.wav"}, {{2333}, "effect\\SR_CRESCENTELBOW.wav"},
        {{2335}, "effect\\SR_LIGHTNINGWALK.wav"}, {{2338}, "effect\\SR_RAISINGDRAGON.wav"},
        {{2347}, "effect\\\xBB\xFE\xC7\xC1\xBD\xB4\xC6\xC3.wav"}, {{2348}, "effect\\mon_\xC5\xBA\xC1\xF6\xBD\xC5\xC5\xEB.wav"},
    };
    for (const auto& [skills, wave] : mark886) rows.push_back({Ids(skills), Need::None, {S(886), WaveS(wave)}});
    // One effect on the target with its sound.
    const std::tuple<int, int, const char*> songOnTarget[] = {
        {2350, 847, "effect\\\xBD\xBA\xC0\xAE\xB4\xED\xBD\xBA.wav"}, {2351, 847, "effect\\\xBF\xAC\xC0\xCE\xB5\xE9\xC0\xBB\xC0\xA7\xC7\xD1\xBD\xC9\xC6\xF7\xB4\xCF.wav"},
        {2352, 847, "effect\\AB_judex.wav"}, {2381, 848, "effect\\\xC7\xB3\xC2\xF7\xB8\xA6\xC7\xE2\xC7\xD8\xB5\xB9\xB0\xDD.wav"},
        {2382, 848, "effect\\\xB8\xDE\xBE\xC6\xB8\xAE\xC0\xC7\xB3\xEB\xB7\xA1.wav"}, {2423, 861, "effect\\\xBC\xF8\xC8\xAF\xC7\xCF\xB4\xC2\xC0\xDA\xBF\xAC\xC0\xC7\xBC\xD2\xB8\xAE.wav"},
        {2424, 862, "effect\\AB_ancilla.wav"}, {2425, 864, "effect\\AB_renovatio.wav"},
        {2427, 868, "effect\\\xB8\xB6\xB3\xAA\xC0\xC7\xB3\xEB\xB7\xA1.wav"}, {2428, 866, "effect\\\xBF\xF6\xB1\xD7\xBF\xCD\xC7\xD4\xB2\xB2\xC3\xE3\xC0\xBB.wav"},
        {2430, 870, "effect\\\xBB\xF5\xC5\xCD\xB5\xA5\xC0\xCC\xB3\xAA\xC0\xCC\xC6\xAE\xC7\xC7\xB9\xF6.wav"}, {2431, 872, "effect\\SR_LIGHTNINGWALK.wav"},
        {2432, 874, "effect\\\xB8\xE1\xB7\xCE\xB5\xF0\xBF\xC0\xBA\xEA\xBD\xCC\xC5\xA9.wav"}, {2433, 876, "effect\\\xBA\xF1\xBF\xE6\xB5\xE5\xBF\xC0\xBA\xEA\xBF\xF6\xC5\xA9\xB6\xF3\xC0\xCC.wav"},
        {2434, 878, "effect\\\xBE\xF0\xB8\xAE\xB9\xCC\xC6\xBC\xB5\xE5\xC7\xE3\xB9\xD6\xBA\xB8\xC0\xCC\xBD\xBA.wav"},
    };
    // Both steps depend on the target, so these skills show and play nothing for the source.
    for (const auto& [skill, effect, wave] : songOnTarget) rows.push_back({Ids({skill}), Need::None, {T(effect), WaveT(wave)}});
    // The target's curse and its sound.
    const std::tuple<int, const char*, int> curses[] = {
        {2292, "effect\\enervation.wav", 813}, {2293, "effect\\groomy.wav", 814},
        {2294, "effect\\ignorance.wav", 815}, {2295, "effect\\laziness.wav", 816},
        {2296, "effect\\unlucky.wav", 817}, {2297, "effect\\weakness.wav", 818},
    };
    for (const auto& [skill, wave, effect] : curses) rows.push_back({Ids({skill}), Need::None, {WaveT(wave), T(effect)}});

    const char* kDragonFist = "effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav";
    const char* kBerserk = "effect\\mon_\xC6\xF8\xB1\xE2.wav";
    // Shared by the rows of skills 366 and 482, so a change of this name affects both.
    const char* kAmplify = "effect\\\xB8\xB6\xB9\xFD\xB7\xC2 \xC1\xF5\xC6\xF8.wav";
    // A row states its need once, and each step adds its own guard. Stops stand before the
    // matching starts: skill 472 stops 254 and 1132 and then starts both again, followed by 261. A
    // range works as elsewhere, so {428, -430} gives one row for 428, 429 and 430. Keep the order
    // inside a row when editing it.
    const Row more[] = {
        {Ids({16}), Need::None, {T(23), WaveT("_stonecurse.wav", Vec::TargetFromPlayer)}},
        {Ids({349}), Need::None, {WaveS(kBerserk), S(455)}},
        {Ids({361, 691}), Need::None, {T(375), T(440)}},
        {Ids({366}), Need::None, {StopT(382), T(382), WaveT(kAmplify)}},
        {Ids({375}), Need::None, {T(406), T(380)}},
        {Ids({387}), Need::None, {WaveS("effect\\EF_IncAgility.wav"), S(391)}},
        {Ids({420}), Need::None, {WaveA("effect\\T_\xB3\xAB\xB9\xFD.wav", Vec::Up150)}},
        {Ids({428, -430}), Need::Both, {StopS(418), S(418), StopS(544), S(544), S(572)}},
        {Ids({431, -433}), Need::None, {StopS(488), S(488), S(543)}},
        {Ids({434}), Need::None, {WaveT("effect\\T_\xB5\xEE\xB7\xCF.wav"), StopT(543), T(543)}},
        // No actor is named: the sound and the shake need none.
        {Ids({444}), Need::None, {WaveA("effect\\T_\xBA\xAF\xBD\xC5.wav"), Shake(Guard::Always)}},
        {Ids({462}), Need::None, {WaveT("effect\\priest_resurrection.wav"), T(543), T(590)}},
        {Ids({463}), Need::None, {WaveT("effect\\T_\xBA\xB8\xC1\xB6\xB8\xB6\xB9\xFD.wav"), T(543)}},
        {Ids({464}), Need::None, {WaveT("effect\\T_\xC4\xA1\xC0\xD7.wav"), T(542)}},
        {Ids({465}), Need::None, {WaveT("effect\\T_\xB8\xB6\xB9\xFD\xB9\xDD\xBB\xE7.wav"), StopT(419), T(419), T(542)}},
        {Ids({470}), Need::None, {WaveT("effect\\T_\xBD\xB4\xBF\xF4.wav", Vec::Up50), StopT(420), T(420), T(589)}},
        {Ids({471}), Need::None, {WaveT("effect\\T_\xB0\xF8\xB0\xDD\xB7\xC2.wav"), StopT(427), T(427)}},
        {Ids({472}), Need::None,
         {WaveT("effect\\T_\xB9\xE6\xBE\xEE\xC7\xFC.wav"), Shake(Guard::Target), StopT(254), StopT(1132), T(254), T(1132), T(261)}},
        {Ids({479}), Need::None, {T(300), T(500)}},
        {Ids({482}), Need::None, {T(521), WaveT(kAmplify)}},
        {Ids({489}), Need::None, {WaveT("effect\\priest_slowpoison.wav"), T(500)}},
        {Ids({493}), Need::None, {WaveA("effect\\T_\xC7\xC7\xB8\xB5.wav", Vec::Up100)}},
        {Ids({698}), Need::None, {WaveS("effect\\wewish.wav"), S(717)}},
        {Ids({707, 2011}), Need::None, {S(441), S(749), WaveS("effect\\ef_spiritstrike.wav")}},
        {Ids({735, 2492}), Need::None, {S(886), Shake(Guard::Source), WaveS("effect\\G\xC7\xCF\xBF\xEF\xB8\xB5\xBF\xC0\xBA\xEA\xB8\xB8\xB5\xE5\xB6\xF3\xB0\xED\xB6\xF3.wav")}},
        {Ids({738, 2021}), Need::None, {T(768), WaveT("effect\\\xBC\xF6\xB5\xD0.wav")}},
        {Ids({740, 2006}), Need::None, {WaveA("effect\\wl_jackfrost.wav"), S(722)}},
        {Ids({741, 2020}), Need::Both, {S(538), S(441), T(538), T(441)}},
        {Ids({2001, 2014}), Need::None, {S(756), WaveS("effect\\\xB4\xD1\xC0\xDA_\xB4\xF8\xC1\xF6\xB1\xE2.wav")}},
        {Ids({2009}), Need::None, {Shake(Guard::Source), S(731), WaveS("dragon_h.wav")}},
        {Ids({2013}), Need::None, {S(538), WaveS("_heal_effect.wav")}},
        {Ids({2015, 2018}), Need::None, {S(756), S(441)}},
        {Ids({2019}), Need::None, {S(538), WaveS("effect\\\xC8\xED\xB1\xE2.wav")}},
        {Ids({2026}), Need::None, {T(21), T(768)}},
        {Ids({2028}), Need::None, {S(768), WaveS("effect\\t_\xB3\xAB\xB9\xFD.wav")}},
        {Ids({2029}), Need::None, {Shake(Guard::Source), WaveS(kDragonFist), S(263), S(330)}},
        {Ids({2039}), Need::None, {WaveT("effect\\AB_ancilla.wav"), T(441)}},
        {Ids({2047, 2048}), Need::None, {T(66), WaveT("lauagnus.wav")}},
        {Ids({2050}), Need::None, {WaveT("effect\\AB_renovatio.wav"), T(719)}},
        {Ids({2205}), Need::None, {T(729), T(466)}},
        {Ids({2263}), Need::None, {WaveS("effect\\HOVERING.wav"), S(543), S(778)}},
        {Ids({2264}), Need::None, {S(778), WaveS("effect\\F_SIDESLIDE.wav")}},
        {Ids({2265}), Need::None, {S(778), WaveS("effect\\B_SIDESLIDE.wav")}},
        {Ids({2269}), Need::None, {WaveS("effect\\ef_decagility.wav"), S(543)}},
        {Ids({2273}), Need::None, {WaveS("effect\\mon_\xB1\xDD\xB0\xAD\xBA\xD2\xB1\xAB.wav"), S(782)}},
        {Ids({2274}), Need::None, {WaveS("effect\\t_\xB5\xEE\xB7\xCF.wav"), S(500)}},
        {Ids({2289}), Need::None, {WaveS("effect\\bodypaint.wav"), S(811)}},
        {Ids({2291}), Need::None, {WaveS("effect\\deadlyinfect.wav"), S(812)}},
        {Ids({2318}), Need::None, {S(908), WaveS("effect\\LG_PRESTIGE.wav")}},
        {Ids({2337}), Need::None, {S(435), S(886), WaveS("effect\\SR_WINDMILL.wav")}},
        {Ids({2341}), Need::Both, {S(886), T(886), WaveB("effect\\SR_POWERVELOCITY.wav")}},
        {Ids({2345}), Need::Both, {S(886), T(886), WaveB("_heal_effect.wav")}},
        {Ids({2346}), Need::Both, {S(886), T(886), WaveB("effect\\\xBC\xBC\xC5\xA9\xB8\xAE\xC6\xC4\xC0\xCC\xBD\xBA.wav")}},
        {Ids({2420}), Need::None, {WaveT("effect\\\xBC\xBC\xC0\xCC\xB7\xBB\xC0\xC7\xB8\xF1\xBC\xD2\xB8\xAE.wav")}},
        {Ids({2421}), Need::None, {T(861), T(853), WaveT("effect\\\xBB\xE7\xB8\xC1\xC0\xC7\xB0\xF1\xC2\xA5\xB1\xE2\xBF\xA1\xBC\xAD.wav")}},
        {Ids({2422}), Need::None, {T(969), WaveA("effect\\\xBE\xC8\xBD\xC4\xC0\xC7\xC0\xDA\xC0\xE5\xB0\xA1.wav")}},
        {Ids({2445}), Need::None,
         {S(886), S(441), WaveS("effect\\S\xBD\xBA\xC6\xE7\xC7\xC7\xBD\xBA\xC6\xAE.wav"), WaveS("effect\\S\xC6\xC4\xC0\xCC\xBE\xEE\xBF\xF6\xC5\xA9.wav"),
          WaveS("effect\\S\xC0\xCF\xB7\xBA\xC6\xAE\xB8\xAF\xBF\xF6\xC5\xA9.wav")}},
        {Ids({2451}), Need::None, {WaveS("effect\\S\xBD\xBA\xC6\xAE\xB6\xF3\xC0\xCC\xC5\xB7.wav"), S(886), S(441)}},
        {Ids({2478}), Need::None, {WaveS("effect\\G\xC4\xAB\xC6\xAE\xBA\xCE\xBD\xBA\xC6\xAE.wav"), S(391)}},
        {Ids({2517}), Need::None, {S(886), S(894), WaveS("effect\\SR_HOWLINGOFLION.wav")}},
        {Ids({5002}), Need::None, {WaveS("effect\\ra_unlimit.wav", Vec::SourceFromPlayer)}},
        {Ids({5012}), Need::None, {WaveS("effect\\Wl_Telekinesis_Intense.wav", Vec::PlayerFromSource)}},
        {Ids({8002}), Need::None, {S(456), T(456)}},
        {Ids({359, 360, 8206}), Need::None,
         {StopS(368), S(368), Shake(Guard::Source), WaveS("effect\\\xB9\xF6\xBC\xAD\xC5\xA9.wav")}},
    };
    // The rows are copied out because the table is a const local array. Their order is kept, which
    // decides the winner if an id is listed twice.
    for (const Row& r : more) rows.push_back(r);
}

// Works on its own copy of the step and returns it, so it can wrap an Obj call inside a row.
// Skills 5036 and 5043 add the raw value without the target; skill 2515 adds the level together
// with the target.
Step ObjParam(Step s, bool withTarget, Value value) {
    s.withTarget = withTarget;
    s.value = value;
    return s;
}

// Effect-manager effects.
void AddObjectRows(std::vector<Row>& rows) {
    // These objects belong to the target and start at its position. Two skills may share an
    // object, as 5049 and 5050 do with 1123.
    const std::pair<int, int> atTarget[] = {{5019, 1105}, {5021, 1103}, {5032, 1107}, {5033, 1109}, {5035, 1108},
                                            {5038, 1102}, {5041, 1098}, {5045, 1127}, {5047, 1126}, {5049, 1123},
                                            {5050, 1123}, {5055, 1124}};
    for (const auto& [skill, effect] : atTarget)
        rows.push_back({Ids({skill}), Need::None, {Obj(effect, Who::Target, Where::TargetPos)}});
    // These belong to the target as well but start at Where::Zero instead of its position, which
    // is why they are kept apart from the list above.
    const std::pair<int, int> following[] = {{2593, 1239}, {2601, 1238}};
    for (const auto& [skill, effect] : following)
        rows.push_back({Ids({skill}), Need::None, {Obj(effect, Who::Target, Where::Zero)}});

    const char* kMeteor = "effect\\wizard_meteo.wav";
    const char* kBlastMine = "effect\\hunter_blastmine.wav";
    const char* kVortex = "effect\\wl_quadvortex.wav";
    // In this struct each minimal-effects id comes before its normal id, the reverse of the
    // argument order of Obj. The entry for 2218 thus becomes Obj with 1270 and minimal 1436, Obj
    // with 1266 and minimal 1432, and Scatter with 1278. Swapping a pair compiles without a
    // warning, as all six fields are int.
    struct Storm {
        int skill, firstMin, first, secondMin, second, scatter;
    };
    const Storm storms[] = {{2218, 1436, 1270, 1432, 1266, 1278},
                            {2219, 1437, 1271, 1433, 1267, 1279},
                            {2220, 1438, 1272, 1434, 1268, 1280},
                            {2221, 1439, 1273, 1435, 1269, 1281}};
    // The row needs just the target, but its three sounds ask for both actors because their vector
    // runs from one to the other. The objects and the scatter do not depend on the source, so they
    // are not tied to the stricter condition.
    for (const Storm& s : storms)
        rows.push_back({Ids({s.skill}), Need::Target,
                        {WaveB(kMeteor, Vec::TargetFromSource), WaveB(kBlastMine, Vec::TargetFromSource),
                         WaveB(kVortex, Vec::TargetFromSource), Obj(s.first, Who::Target, Where::Zero, s.firstMin),
                         Obj(s.second, Who::Target, Where::Zero, s.secondMin), Scatter(s.scatter)}});

    // An object can have no owner and still take its place from an actor: skill 2553 passes
    // Who::None with the target's position. Skill 2476 uses 1365 twice, once as an effect on the
    // source and once as an object with the minimal id 1501.
    const Row more[] = {
        {Ids({747, 748}), Need::None,
         {Obj(1113, Who::Target, Where::TargetPos), Obj(1113, Who::Source, Where::SourcePos)}},
        {Ids({2553}), Need::None, {Obj(1063, Who::None, Where::TargetPos)}},
        {Ids({2559}), Need::None, {Obj(1076, Who::None, Where::TargetPos)}},
        {Ids({2563}), Need::None, {Obj(1077, Who::Source, Where::Zero)}},
        {Ids({2565}), Need::None, {S(637), Obj(435, Who::None, Where::SourcePos)}},
        {Ids({2573}), Need::None, {Case(Special::GroundObject)}},
        {Ids({2608}), Need::None,
         {Obj(1243, Who::Target, Where::Zero), WaveT("effect\\t_\xB9\xE6\xBE\xEE\xC7\xFC.wav", Vec::TargetFromPlayer)}},
        {Ids({3009}), Need::None,
         {Obj(984, Who::Target, Where::Zero), Obj(1000, Who::Target, Where::Zero), Obj(1002, Who::Target, Where::Zero)}},
        {Ids({5036}), Need::None, {ObjParam(Obj(1099, Who::None, Where::TargetPos), false, Value::Raw)}},
        {Ids({5040}), Need::None, {Obj(1116, Who::Source, Where::SourcePos)}},
        {Ids({5043}), Need::None, {ObjParam(Obj(1111, Who::None, Where::TargetPos), false, Value::Raw)}},
        {Ids({5064}), Need::None,
         {Obj(1141, Who::Target, Where::TargetPos), Obj(1141, Who::Source, Where::SourcePos)}},
        {Ids({5065}), Need::None, {T(408), Obj(1142, Who::Source, Where::SourcePos)}},
        {Ids({5076}), Need::Source,
         {WaveS("effect\\priest_sanctuary.wav"), Obj(1367, Who::Source, Where::Zero), Obj(1368, Who::Source, Where::Zero)}},
        {Ids({2476}), Need::Source,
         {S(1365), Obj(1365, Who::Source, Where::Zero, 1501), Obj(1366, Who::Source, Where::Zero, 1502)}},
        {Ids({2477}), Need::Both, {Case(Special::CartCannon), WaveB("effect\\mon_\xC4\xA7\xC5\xF5\xB0\xE6.wav")}},
        {Ids({2515}), Need::Target,
         {WaveB("effect\\priest_suffragium.wav", Vec::SourceFromTarget),
          ObjParam(Obj(1287, Who::Target, Where::TargetPos, 1453), true, Value::Level)}},
    };
    for (const Row& r : more) rows.push_back(r);
}

// The cases with their own logic, and the rows of timed motions and points.
void AddCaseRows(std::vector<Row>& rows) {
    const char* kDragonFist = "effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav";
    // Three steps that belong together: effect 503 on the target with the target's id as its
    // point, then a restart of 424. They are used one by one below, since an array cannot be
    // spread into a braced list.
    const Step kMarkRing[] = {T(503, TId), StopT(424), T(424)};
    // The longest id list here is {445, 447, -458, 460, 461, 494, 572, -575}. It gives 445, 447 to
    // 458, 460, 461, 494 and 572 to 575, twenty ids in all; 446 is left out because it has a row
    // of its own. Rows with an empty step list are deliberate entries: FindRow returns them, so a
    // caller can tell a skill with nothing to show from an unknown one.
    const Row more[] = {
        {Ids({9}), Need::None, {Number(Value::Level, kBlue)}},
        {Ids({28, 334, 729, 2043, 2051, 8001}), Need::None, {Case(Special::Heal)}},
        {Ids({335}), Need::None, {T(253), Number(Value::Raw, kBlue)}},
        {Ids({54}), Need::None, {Case(Special::PlayerJobMark)}},
        {Ids({61}), Need::Source, {Case(Special::RechargeGauge)}},
        {Ids({71}), Need::None, {Case(Special::HomeServiceOnly)}},
        {Ids({124}), Need::None, {On(Who::Ground, 100)}},
        {Ids({131}), Need::Source, {Case(Special::GroundIcon)}},
        {Ids({175}), Need::Source, {P(185, ToS)}},
        {Ids({211}), Need::Target, {Case(Special::SenseChat)}},
        {Ids({231}), Need::None, {Fx(299, Value::Level)}},
        {Ids({446}), Need::Both, {Fx(541, Value::Fixed, 4), T(220)}},
        {Ids({2481}), Need::None, {Fx(914, Value::Fixed, 4)}},
        {Ids({249, 356, 8204, 8220}), Need::None, {Message(Who::Source, 126)}},
        {Ids({389}), Need::None, {Message(Who::Source, 63)}},
        {Ids({555}), Need::None,
         {Message(Who::Source, 63), Message(Who::Target, 63), On(Who::Target, 344, Point::None, Guard::Both)}},
        {Ids({268}), Need::Source, {WaveS(kDragonFist), Shake(Guard::Source), S(261), Motion(0)}},
        {Ids({269}), Need::Source, {Motion(1)}},
        {Ids({270}), Need::Source,
         {Shake(Guard::Source), WaveS("effect\\mon_\xC6\xF8\xB1\xE2.wav"), StopS(203), S(203), S(261), Interval(30), Motion(2)}},
        {Ids({318}), Need::Source,
         {Interval(10), Motion(3), On(Who::Source, 295, Point::None, Guard::SourceIsPlayer)}},
        {Ids({326}), Need::Source, {Motion(4), On(Who::Source, 296, Point::None, Guard::SourceIsPlayer)}},
        {Ids({355}), Need::Source,
         {StopS(367), S(367), StopS(474), S(474), Motion(5), WaveS("effect\\\xBF\xC0\xB6\xF3 \xBA\xED\xB7\xB9\xC0\xCC\xB5\xE5.wav")}},
        {Ids({364}), Need::Both, {Motion(6), S(378, ToT), T(379)}},
        {Ids({2334}), Need::Source, {S(886), Motion(1), WaveS("effect\\SR_CURSEDCIRCLE.wav")}},
        {Ids({1010}), Need::Both, {S(606, ToT), Motion(3), WaveS("amon_ra_die01.wav")}},
        {Ids({1011}), Need::Both, {S(607, ToT), Message(Who::Source, 21, 30), WaveS("effect\\vallentine.wav")}},
        {Ids({2017}), Need::None,
         {S(17), Shake(Guard::Target), WaveT(kDragonFist), T(263), T(330)}},
        {Ids({374}), Need::Both, {S(384, TId), S(385), T(385), S(407), T(407)}},
        {Ids({396}), Need::Both, {S(395, TId), S(396), T(396)}},
        {Ids({2383}), Need::Both, {T(849, TId), S(849, SId), WaveB("effect\\\xC7\xCF\xB8\xF0\xB3\xAA\xC0\xCC\xC1\xEE.wav")}},
        {Ids({2605}), Need::Target, {On(Who::Target, 1210, SId, Guard::Both), T(407)}},
        {Ids({445, 447, -458, 460, 461, 494, 572, -575}), Need::Target, {kMarkRing[0], kMarkRing[1], kMarkRing[2]}},
        {Ids({2455}), Need::Target, {T(886), T(441), WaveT("effect\\S\xC6\xF7\xC0\xCC\xC1\xF0\xB9\xF6\xBD\xBA\xC5\xCD.wav"), T(931, TId)}},
        {Ids({2287}), Need::None, {Case(Special::ShadowForm)}},
        {Ids({476}), Need::Target, {T(495, ToT)}},
        {Ids({513}), Need::Target, {T(627, ToT)}},
        {Ids({2298}), Need::Target, {T(820, ToT)}},
        {Ids({722}), Need::Both, {T(1052, ToS)}},
        {Ids({2230}), Need::Both, {S(751, ToT)}},
        {Ids({2342}), Need::Both, {WaveB("effect\\SR_CRESCENTELBOW.wav"), S(886), S(892, ToT)}},
        {Ids({2480}), Need::Both, {WaveB("effect\\S\xB9\xD9\xC5\xA8\xC0\xCD\xBD\xBA\xC6\xAE\xB8\xB2.wav"), T(216, ToS)}},
        {Ids({2493}), Need::Both, {S(886), S(439, ToT), WaveB("effect\\G\xBD\xBA\xC6\xF7\xBE\xEE\xC0\xCD\xBD\xBA\xC7\xC3\xB7\xCE\xC1\xAF.wav")}},
        {Ids({2054}), Need::Target, {WaveT("effect\\AB_duplelight.wav"), OnceIf(Who::Target, 833, Point::Offset2)}},
        {Ids({2612}), Need::None,
         {S(1208), WaveT("effect\\\xC8\xED\xB1\xE2.wav", Vec::TargetFromPlayer), T(1207)}},
        {Ids({8005}), Need::None, {WaveA("effect\\h_castling.wav"), S(570), T(570)}},
        {Ids({8006}), Need::None, {WaveA("effect\\h_defence.wav"), S(569), T(569)}},
        {Ids({395}), Need::None, {OnceIf(Who::Source, 394), WaveA("effect\\\xB4\xDE\xBA\xFB.wav")}},
        {Ids({411}), Need::Source, {Case(Special::EffectSwitch)}},
        {Ids({426}), Need::Source, {Of(Op::StopIfHas, Who::Source, 446), S(446), StopAllS(445)}},
        {Ids({425}), Need::Source, {Case(Special::LevelAura)}},
        {Ids({2564}), Need::Source, {S(446), StopAllS(1072)}},
        {Ids({2581}), Need::Source, {S(446), Obj(1203, Who::Source, Where::Zero), StopAllS(445)}},
        {Ids({5023}), Need::Source, {S(411), S(446), StopAllS(445)}},
        {Ids({5010}), Need::Source, {Case(Special::MarkedSelf)}},
        {Ids({720, 2204}), Need::Both, {Case(Special::FrostRing)}},
        {Ids({5007}), Need::Source, {Case(Special::CellGrid)}},
        {Ids({2036}), Need::Source, {Case(Special::Cutter)}},
        {Ids({2494, -2497}), Need::Source, {Case(Special::BeginSpellRings)}},
        // Its own step before the effects closes the homunculus windows.
        {Ids({244}), Need::None, {}},
        // Shown by the caster's announcement and motion alone.
        {Ids({12, 15, 18, 24, 264, 601, 2222, 2223, 2224, 2229, 2304}), Need::None, {}},
    };
    for (const Row& r : more) rows.push_back(r);
    // The object ids do not rise with the skill ids: 2598 has 1237 and 2599 has 1236. They have to
    // be looked up as pairs and cannot be computed from the skill.
    const std::pair<int, int> markObjects[] = {{2596, 1228}, {2597, 1235}, {2598, 1237}, {2599, 1236}};
    // The same three mark steps as above, followed by an object owned by the target. A change to
    // kMarkRing therefore reaches these four skills too.
    for (const auto& [skill, object] : markObjects)
        rows.push_back({Ids({skill}), Need::Target,
                        {kMarkRing[0], kMarkRing[1], kMarkRing[2], Obj(object, Who::Target, Where::Zero)}});
}

// The order of the four calls is part of the result. BuildIndex lets a later row replace an
// earlier one for the same id, so a case row would win over a simple row.
std::vector<Row> BuildRows() {
    std::vector<Row> rows;
    AddSimpleRows(rows);
    AddSoundRows(rows);
    AddObjectRows(rows);
    AddCaseRows(rows);
    return rows;
}

// Skill ids are 16-bit: one slot per id, -1 for none.
std::vector<int16_t> BuildIndex(const std::vector<Row>& rows) {
    // The size covers 0 to 65535, so any uint16_t is a valid subscript and the loop below needs no
    // range check. At two bytes a slot this takes 128 KB.
    std::vector<int16_t> index(65536, -1);
    // A repeated id is overwritten silently, and the last row that lists it is the one found. The
    // row number must fit in int16_t, which allows rows 0 to 32767; beyond that the cast would
    // give a negative number, which FindRow reads as no row.
    for (size_t r = 0; r < rows.size(); ++r)
        for (uint16_t skill : rows[r].skills) index[skill] = static_cast<int16_t>(r);
    return index;
}

}  // namespace

// Entries are found by position, through the index in a Motion step. Inserting or reordering
// entries would change the motion of existing skills, so new ones belong at the end. Some are
// shared: index 1 serves skills 269 and 2334, and index 3 serves 318 and 1010.
const std::vector<TimedMotion>& TimedMotions() {
    static const std::vector<TimedMotion> motions = {
        {96, 0, 0, 96, 0, 20, 0},     {96, 3, 3, 96, 3, 3000, 0}, {96, 1, 2, 96, 2, 1000, 0},
        {96, 4, 5, 96, 4, 1800, 1},   {96, 0, 0, 96, 0, 1200, 0}, {32, 0, 5, 32, 5, 1000, 0},
        {88, 0, 3, 88, 3, 1000, 0},
    };
    return motions;
}

// Built on the first call and kept until the program ends. The vector is const and never grows
// afterwards, so references and pointers to its rows stay valid.
const std::vector<Row>& AllRows() {
    static const std::vector<Row> rows = BuildRows();
    return rows;
}

// Returns null for an id without a row. Otherwise the pointer leads into the shared table, so the
// caller must not delete it.
const Row* FindRow(int skillId) {
    // Building the index calls AllRows first, so the rows exist before any row number is stored.
    // Both calls see the same static vector, which keeps the numbers and the rows in step.
    static const std::vector<int16_t> index = BuildIndex(AllRows());
    // The check comes before the cast to size_t, because a negative id would turn into a huge
    // subscript. It also stops larger ids from reading past the last slot.
    if (skillId < 0 || skillId > 65535) return nullptr;
    const int16_t r = index[static_cast<size_t>(skillId)];
    // Row 0 is a valid result, so the test is for a negative number and not for zero. Skill 6, the
    // first entry of the first table, is stored there.
    return r < 0 ? nullptr : &AllRows()[static_cast<size_t>(r)];
}

}  // namespace tal::skilluse
