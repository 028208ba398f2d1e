// Sprite effects picked by a small argument: one looping or one-shot sprite
// at the owner, living as long as its effect, with the drawing settings,
// action rule and sound of the argument's row.
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <cstdint>
#include <string>

namespace {

// How a row picks the action passed to SetAction. SpriteArgAct reads it after both file names are
// set, and only the two random rules draw from Rand there, so they come after any draws for delay,
// alpha and size.
enum class SpriteArgAction : uint8_t {
    kNone,         // the sprite's default action
    kSet,          // actions[0], with actionSecond
    // The order inside actions matters: row 60 lists {7, 0}, so an odd draw gives 7 and an even
    // draw gives 0.
    kRandomPair,   // an odd draw gives actions[0], an even one actions[1]
    kRandomEight,  // any of 0..7
    // Needs all four entries of actions, because the quarter index runs from 0 to 3.
    kByDirection,  // actions[quarter of the screen direction]
};

// Where and when the row's wave is played. Either way the sound starts only after a row was found
// and a prim was launched, so a failed launch is silent as well as invisible.
enum class SpriteArgSound : uint8_t {
    kNone,
    kAtEffectFirst,   // at the effect, before the row's settings
    kAtListenerLast,  // at the listener, once the action is set
};

// Values left at their defaults keep the settings every sprite starts with.
struct SpriteArgRow {
    // The lookup key. Keys need not be consecutive or in order, since the table is searched rather
    // than indexed, but of two rows with the same key only the first would ever be found.
    int8_t arg = 0;
    // Must be set in each row: ProcessSpriteEffect builds a std::string from it, which is
    // undefined for a null pointer.
    const char* sprite = nullptr;  // the .spr and .act files without extension
    // Hovering a unit above the ground, undecorated and looping.
    bool floating = false;
    // Replaces the height when not 0, and negative values are higher. Because 0 means "keep", a
    // floating row cannot use this field to go back down to 0.
    float anchorY = 0.0f;
    // Assigned rather than or-ed in, so a non-zero value also removes the 0x200 bit that
    // ProcessSpriteEffect has just set. That bit does not fit in an int8_t, so a row cannot ask
    // for it back here.
    int8_t renderFlags = 0;  // 0 keeps the flags
    // Needs -1 as its "keep" mark because 0 is a real setting. Row 85 uses 0 explicitly, which
    // matches the common start value.
    int8_t loopAnim = -1;    // -1 keeps the loop setting
    // This one has no "keep" value: it replaces the common delay in each case, and the two agree
    // only because both are 2.
    int8_t animDelay = 2;
    // An exclusive upper bound: row 19 has delay 3 and delayRand 5, so non-negative draws give 3
    // to 7.
    int8_t delayRand = 0;  // plus rand() % this when set
    bool motionFlagsOff = false;
    // Any value from 0 up is applied, so a fully transparent 0 can be asked for. alphaRand has an
    // effect only when this is set.
    float alpha = -1.0f;  // below 0 keeps the alpha
    int8_t alphaRand = 0;
    float size = -1.0f;  // below 0 keeps the size
    // Steps of 0.04 over size: row 61 has 0.4 and 11, so the draw of 0 to 10 gives a scale from
    // 0.4 to 0.8. It is ignored while size is negative.
    int8_t sizeRand = 0;  // plus 0.04 x rand() % this when set
    // Red, green, blue. Only the first entry is tested, so set all three together or leave all
    // three at -1.
    int16_t colour[3] = {-1, -1, -1};
    SpriteArgAction action = SpriteArgAction::kNone;
    // Which entries count depends on action: one for kSet, two for kRandomPair, four for
    // kByDirection, and none for kNone and kRandomEight. Entries left out of a row are 0.
    int8_t actions[4] = {};
    // Second argument of SetAction, used by kSet alone. The other rules pass a literal 16, so
    // changing this in one of their rows does nothing.
    int8_t actionSecond = 16;
    SpriteArgSound sound = SpriteArgSound::kNone;
    // Has to be given whenever sound is not kNone, as it is passed on without a null check.
    const char* wave = nullptr;
};

// Designated initialisers must follow the order in which SpriteArgRow declares its fields, so a
// new field or a reordering there has to be matched here. In the names, a hex escape takes in as
// many hex digits as follow it. A stem such as burnt is kept apart from the escape before it by
// the backslash pair; a letter from a to f or a digit placed directly after an escape would become
// part of it.
constexpr SpriteArgRow kSpriteArgRows[] = {
    {.arg = 0, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc4\xb3\xbd\xbd\xb8\xb5"},  // 이팩트\캐슬링
    {.arg = 1, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xba\xed\xb7\xaf\xb5\xe5\xb7\xaf\xbd\xba\xc6\xae", .sound = SpriteArgSound::kAtEffectFirst, .wave = "effect\\h_blood_lust.wav"},  // 이팩트\블러드러스트
    {.arg = 2, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\item_thunder"},  // 이팩트\item_thunder
    {.arg = 3, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\item_cloud"},  // 이팩트\item_cloud
    {.arg = 4, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\item_curse"},  // 이팩트\item_curse
    {.arg = 5, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\item_zzz"},  // 이팩트\item_zzz
    {.arg = 6, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\item_rain"},  // 이팩트\item_rain
    {.arg = 7, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\m_ef01", .animDelay = 3, .motionFlagsOff = true, .alpha = 220.0f, .sound = SpriteArgSound::kAtEffectFirst, .wave = "effect\\ef_firehit.wav"},  // 이팩트\m_ef01
    {.arg = 8, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\m_ef02", .animDelay = 4, .action = SpriteArgAction::kByDirection, .actions = {0, 3, 2, 1}},  // 이팩트\m_ef02
    {.arg = 9, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\m_ef03", .animDelay = 4},  // 이팩트\m_ef03
    {.arg = 10, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\m_ef04", .loopAnim = 1, .animDelay = 4},  // 이팩트\m_ef04
    {.arg = 11, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\m_ef05", .animDelay = 4},  // 이팩트\m_ef05
    {.arg = 12, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\m_ef06", .animDelay = 4},  // 이팩트\m_ef06
    {.arg = 13, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\m_ef07", .animDelay = 4},  // 이팩트\m_ef07
    {.arg = 14, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc7\xd5\xb0\xdd_"},  // 이팩트\합격_
    {.arg = 15, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb1\xd7\xb8\xb2\xc0\xda\xba\xa3\xb1\xe2", .animDelay = 4, .action = SpriteArgAction::kRandomPair, .actions = {0, 4}},  // 이팩트\그림자베기
    {.arg = 16, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb4\xd9\xb4\xd9\xb9\xcc", .anchorY = -6.0f, .renderFlags = 1, .animDelay = 6, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\다다미
    {.arg = 17, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbe\xc8\xb0\xb3\xba\xa3\xb1\xe2", .animDelay = 4, .action = SpriteArgAction::kRandomPair, .actions = {0, 2}},  // 이팩트\안개베기
    {.arg = 18, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc0\xcf\xbc\xb6", .anchorY = -6.0f, .animDelay = 2, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\일섬
    {.arg = 19, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc8\xad\xbf\xb0\xc1\xf8", .floating = true, .animDelay = 3, .delayRand = 5, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\화염진
    {.arg = 20, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb5\xa5\xbd\xba\xc6\xe4\xb6\xf3\xb5\xb5", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\데스페라도
    {.arg = 21, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb6\xf3\xc0\xcc\xc6\xae\xb4\xd7\xbd\xba\xc7\xc7\xbe\xee", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\라이트닝스피어
    {.arg = 22, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xba\xed\xb6\xf3\xc0\xce\xb5\xe5\xbd\xba\xc7\xc7\xbe\xee", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\블라인드스피어
    {.arg = 23, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xf7\xc0\xcc\xc1\xf0\xbd\xba\xc7\xc7\xbe\xee", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\포이즌스피어
    {.arg = 24, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc7\xc1\xb8\xae\xc2\xa1\xbd\xba\xc7\xc7\xbe\xee", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\프리징스피어
    {.arg = 25, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc7\xc3\xb7\xb9\xbe\xee\xbd\xba\xc7\xc7\xbe\xee", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\플레어스피어
    {.arg = 26, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb7\xa1\xc7\xc7\xb5\xe5\xbb\xfe\xbf\xf6", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\래피드샤워
    {.arg = 27, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb8\xc5\xc1\xf6\xc4\xc3\xba\xd2\xb8\xb4", .animDelay = 2, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\매지컬불릿
    {.arg = 28, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbd\xba\xc7\xc1\xb7\xb9\xb5\xe5", .animDelay = 4, .action = SpriteArgAction::kByDirection, .actions = {0, 6, 4, 2}},  // 이팩트\스프레드
    {.arg = 29, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xae\xb7\xa1\xc5\xb7", .animDelay = 2, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\트래킹
    {.arg = 30, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xae\xb8\xae\xc7\xc3\xbe\xd7\xbc\xc7", .animDelay = 2, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\트리플액션
    {.arg = 31, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbe\xee\xbd\xba\xc4\xf9\xc0\xcc\xc5\xa9", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\어스퀘이크
    {.arg = 32, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xf8\xc1\xd7_\xb7\xaf\xba\xea", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}, .sound = SpriteArgSound::kAtListenerLast, .wave = "effect\\itempokjuk.wav"},  // 이팩트\폭죽_러브
    {.arg = 33, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xf8\xc1\xd7_\xc8\xad\xc0\xcc\xc6\xae\xb5\xa5\xc0\xcc", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}, .sound = SpriteArgSound::kAtListenerLast, .wave = "effect\\itempokjuk.wav"},  // 이팩트\폭죽_화이트데이
    {.arg = 34, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xf8\xc1\xd7_\xb9\xdf\xb7\xbb\xc5\xb8\xc0\xce", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}, .sound = SpriteArgSound::kAtListenerLast, .wave = "effect\\itempokjuk.wav"},  // 이팩트\폭죽_발렌타인
    {.arg = 35, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xf8\xc1\xd7_\xbb\xfd\xc0\xcf", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}, .sound = SpriteArgSound::kAtListenerLast, .wave = "effect\\itempokjuk.wav"},  // 이팩트\폭죽_생일
    {.arg = 36, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xf8\xc1\xd7_\xc5\xa9\xb8\xae\xbd\xba\xb8\xb6\xbd\xba", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}, .sound = SpriteArgSound::kAtListenerLast, .wave = "effect\\itempokjuk.wav"},  // 이팩트\폭죽_크리스마스
    {.arg = 37, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\mobile_ef04", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\mobile_ef04
    {.arg = 38, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\mashofa", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}, .sound = SpriteArgSound::kAtListenerLast, .wave = "effect\\t_\xbf\xa1\xb3\xca\xc1\xf6\xb9\xe6\xc3\xe2.wav"},  // 이팩트\mashofa, effect\t_에너지방출.wav
    {.arg = 39, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\soule", .animDelay = 4, .action = SpriteArgAction::kSet, .actions = {0}, .sound = SpriteArgSound::kAtListenerLast, .wave = "effect\\\xb8\xc5\xc1\xf7 \xc5\xa9\xb7\xa1\xbd\xac.wav"},  // 이팩트\soule, effect\매직 크래쉬.wav
    {.arg = 50, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb1\xe2\xba\xbb\xc6\xae\xb7\xa6", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\기본트랩
    {.arg = 51, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb4\xe3\xc8\xb2\xbb\xf6\xc6\xae\xb7\xa6", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\담황색트랩
    {.arg = 52, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbe\xcf\xc3\xbb\xbb\xf6\xc6\xae\xb7\xa6", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\암청색트랩
    {.arg = 53, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc0\xda\xc8\xab\xbb\xf6\xc6\xae\xb7\xa6", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\자홍색트랩
    {.arg = 54, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc3\xbb\xb7\xcf\xbb\xf6\xc6\xae\xb7\xa6", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\청록색트랩
    {.arg = 60, .sprite = "\xb8\xf3\xbd\xba\xc5\xcd\\stapo", .anchorY = -8.0f, .animDelay = 4, .action = SpriteArgAction::kRandomPair, .actions = {7, 0}},  // 몬스터\stapo
    {.arg = 61, .sprite = "\xb8\xf3\xbd\xba\xc5\xcd\\Ancient_tree", .anchorY = -1.0f, .renderFlags = 5, .loopAnim = 1, .animDelay = 8, .delayRand = 3, .motionFlagsOff = true, .alpha = 70.0f, .alphaRand = 71, .size = 0.4f, .sizeRand = 11, .colour = {85, 255, 85}, .action = SpriteArgAction::kRandomEight},  // 몬스터\Ancient_tree
    {.arg = 63, .sprite = "\xb8\xf3\xbd\xba\xc5\xcd\\mavka_bullet", .anchorY = -12.0f, .renderFlags = 5, .loopAnim = 1, .animDelay = 6, .motionFlagsOff = true, .alpha = 255.0f, .size = 0.7f, .colour = {155, 255, 155}, .action = SpriteArgAction::kRandomEight},  // 몬스터\mavka_bullet
    {.arg = 64, .sprite = "\xb8\xf3\xbd\xba\xc5\xcd\\breeze", .anchorY = -1.0f, .renderFlags = 5, .loopAnim = 1, .animDelay = 3, .motionFlagsOff = true, .alpha = 205.0f, .size = 2.5f, .colour = {155, 155, 155}, .action = SpriteArgAction::kSet, .actions = {0}},  // 몬스터\breeze
    {.arg = 65, .sprite = "\xb8\xf3\xbd\xba\xc5\xcd\\breeze", .anchorY = -1.0f, .renderFlags = 5, .loopAnim = 1, .animDelay = 2, .motionFlagsOff = true, .alpha = 205.0f, .size = 2.5f, .colour = {155, 155, 155}, .action = SpriteArgAction::kSet, .actions = {4}},  // 몬스터\breeze
    {.arg = 70, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb0\xc5\xbd\xba\xc6\xae", .loopAnim = 1},  // 이팩트\거스트
    {.arg = 71, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xba\xed\xb7\xa1\xbd\xba\xc6\xae", .loopAnim = 1},  // 이팩트\블래스트
    {.arg = 72, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbe\xc6\xc4\xed\xbe\xc6\xc7\xc3\xb7\xb9\xc0\xcc", .loopAnim = 1},  // 이팩트\아쿠아플레이
    {.arg = 73, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbe\xf7\xc8\xf7\xb9\xfa", .loopAnim = 1},  // 이팩트\업히벌
    {.arg = 74, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xbf\xcd\xc0\xcf\xb5\xe5\xbd\xba\xc5\xe8", .loopAnim = 1},  // 이팩트\와일드스톰
    {.arg = 75, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc4\xa5\xb8\xae\xbf\xa1\xbe\xee", .loopAnim = 1},  // 이팩트\칠리에어
    {.arg = 76, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc4\xbf\xc1\xee\xb5\xe5\xbc\xd2\xc0\xcf", .loopAnim = 1},  // 이팩트\커즈드소일
    {.arg = 77, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc4\xf0\xb7\xaf", .loopAnim = 1},  // 이팩트\쿨러
    {.arg = 78, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xae\xb7\xce\xc7\xc8", .loopAnim = 1},  // 이팩트\트로픽
    {.arg = 79, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xc4\xc0\xcc\xb7\xce\xc5\xd7\xc5\xa9\xb4\xd0", .loopAnim = 1},  // 이팩트\파이로테크닉
    {.arg = 80, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc6\xe4\xc6\xae\xb7\xd1\xb7\xce\xc1\xf6", .loopAnim = 1},  // 이팩트\페트롤로지
    {.arg = 81, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xc8\xf7\xc5\xcd", .loopAnim = 1},  // 이팩트\히터
    {.arg = 82, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\silent_brz", .loopAnim = 1, .animDelay = 4},  // 이팩트\silent_brz
    {.arg = 83, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\magma_flow", .animDelay = 4},  // 이팩트\magma_flow
    {.arg = 84, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\icemine", .floating = true, .animDelay = 10},  // 이팩트\icemine
    {.arg = 85, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\icemine_", .anchorY = -1.0f, .renderFlags = 1, .loopAnim = 0, .animDelay = 10, .action = SpriteArgAction::kSet, .actions = {0}, .actionSecond = 10},  // 이팩트\icemine_
    {.arg = 86, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\RK_DRAGONBREATH_WATER", .animDelay = 4},  // 이팩트\RK_DRAGONBREATH_WATER
    {.arg = 87, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\wideweb", .animDelay = 4},  // 이팩트\wideweb
    {.arg = 88, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\burnt", .loopAnim = 1, .animDelay = 4},  // 이팩트\burnt
    {.arg = 90, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb1\xd7\xb6\xf3\xbf\xee\xb5\xe5\xb5\xe5\xb8\xae\xc7\xc1\xc6\xae", .floating = true, .action = SpriteArgAction::kSet, .actions = {0}},  // 이팩트\그라운드드리프트
    {.arg = 91, .sprite = "\xc0\xcc\xc6\xd1\xc6\xae\\\xb3\xaa\xb9\xb5\xc0\xd9_\xbf\xcf\xbc\xba", .anchorY = -4.0f, .loopAnim = 1, .animDelay = 4},  // 이팩트\나뭇잎_완성
};

// Linear search through the table, run on the launching frame and not on each frame. The pointer
// refers to static data, so it stays valid and must not be freed.
const SpriteArgRow* SpriteArgFind(int8_t arg) {
    for (const SpriteArgRow& row : kSpriteArgRows)
        if (row.arg == arg) return &row;
    // Reached for the gaps between keys, for example 40 to 49, 62 or 89, and for negative
    // arguments. The caller then launches nothing.
    return nullptr;
}

// The row's settings over the common ones, random values drawn in the
// order delay, alpha, size.
void SpriteArgSettings(CEffectPrim& prim, const SpriteArgRow& row) {
    // Applied before the single fields so that a row can float and still override the height,
    // flags or loop setting below. The plain assignment to renderFlags drops the 0x200 bit set by
    // the caller.
    if (row.floating) {
        prim.base.y = -1.0f;
        prim.renderFlags = 1;
        prim.loopAnim = 1;
    }
    if (row.anchorY != 0.0f) prim.base.y = row.anchorY;
    if (row.renderFlags != 0) prim.renderFlags = row.renderFlags;
    if (row.loopAnim >= 0) prim.loopAnim = static_cast<uint8_t>(row.loopAnim);
    // Rand is called only when the row asks for a spread. A row without one leaves the random
    // sequence untouched, so adding a spread to a row shifts the values drawn after it.
    prim.animDelay = row.animDelay + (row.delayRand > 0 ? CTalEffect::Rand() % row.delayRand : 0);
    // Clears the whole field, including the 0x200 bit the caller put in, so this has to run after
    // the common settings.
    if (row.motionFlagsOff) prim.motionFlags = 0;
    // Row 61 starts at 70 with a spread of 71, giving 70 to 140. A row with alpha below 0 keeps
    // the launched value and makes no draw.
    if (row.alpha >= 0.0f)
        prim.alpha = row.alpha + (row.alphaRand > 0 ? static_cast<float>(CTalEffect::Rand() % row.alphaRand) : 0.0f);
    if (row.size >= 0.0f)
        prim.scale =
            row.size + (row.sizeRand > 0 ? 0.04f * static_cast<float>(CTalEffect::Rand() % row.sizeRand) : 0.0f);
    // Row 61 passes this test with 85 and sets 85, 255, 85. A row left at -1 keeps the prim's
    // launch colour.
    if (row.colour[0] >= 0) {
        prim.red = row.colour[0];
        prim.green = row.colour[1];
        prim.blue = row.colour[2];
    }
}

// Turns the row's rule into at most one SetAction call. screenDirection must lie in 0 to 359, the
// range ScreenDirection returns, because it indexes actions without a further check.
void SpriteArgAct(CEffectPrim& prim, const SpriteArgRow& row, int screenDirection) {
    switch (row.action) {
        // No call is made, so the prim stays on the action it was launched with.
        case SpriteArgAction::kNone: return;
        case SpriteArgAction::kSet: prim.SetAction(row.actions[0], row.actionSecond, 1); return;
        case SpriteArgAction::kRandomPair:
            prim.SetAction(CTalEffect::Rand() % 2 != 0 ? row.actions[0] : row.actions[1], 16, 1);
            return;
        case SpriteArgAction::kRandomEight: prim.SetAction(CTalEffect::Rand() % 8, 16, 1); return;
        // Integer division gives the quarter: a direction of 100 is quarter 1, which is action 3
        // for row 8 and action 6 for row 28. A value of 360 would read past the fourth entry.
        case SpriteArgAction::kByDirection: prim.SetAction(row.actions[screenDirection / 90], 16, 1); return;
    }
}

}  // namespace

// Direction of the effect as seen from targetPoint, turned by the camera and folded into 0 to 359
// degrees. A heading of 350 with a camera longitude of 30 gives 380 and so 20.
int CTalEffect::ScreenDirection() const {
    uint16_t heading = 0;
    // The vector runs from targetPoint to the effect, on the x and z axes only, so a difference in
    // height does not change the quarter. Swapping the operands would turn the result by half a
    // circle.
    FloatVectorAngle(pos[0] - targetPoint.x, pos[2] - targetPoint.z, heading);
    // The sum wraps as a 16-bit value would.
    const auto sum = static_cast<int16_t>(int64_t{heading} + PrimToInt(CameraLongitude()));
    // The remainder keeps the sign of the sum in C++, so a heading of 45 with a longitude of -90
    // gives -45, which the next line lifts to 315. The 16-bit wrap matters only above 32767: 40000
    // becomes -25536 and ends as 24 rather than 40, since 65536 is not a multiple of 360.
    const int v = sum % 360;
    return v < 0 ? v + 360 : v;
}

// Follows the owner on each call but launches its single prim on one chosen frame. The prim gets
// the common settings first and the row's on top, then its files, then its action. An early return
// after FollowOwner still leaves the position updated.
void CTalEffect::ProcessSpriteEffect(int8_t arg) {
    FollowOwner();
    // Restarting at 0 makes the test below pass again on this same call, so the sprite is launched
    // anew. For argument 30 the new launch waits until the counter has reached 30.
    if (frameCounter == 99999998) frameCounter = 0;
    // Argument 30 starts its sprite at frame 30, the others at frame 0. Equality is used, so a
    // counter that skipped the frame would launch nothing.
    if (frameCounter != (arg == 30 ? 30 : 0)) return;
    // Looked up before LaunchPrim, so an unknown argument does not use up a prim.
    const SpriteArgRow* row = SpriteArgFind(arg);
    if (!row) return;
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    // Takes the effect's whole lifetime, even for argument 30, whose prim starts 30 frames late.
    prim->lifeTime = lifeTime;
    // These common values have to come before SpriteArgSettings, which overwrites some of them and
    // keeps the rest. Moved below it, they would undo the row's height, delay and loop setting.
    prim->base.y = 0.0f;
    prim->renderFlags |= 0x200;
    prim->motionFlags |= 0x200;
    prim->animDelay = 2;
    prim->loopAnim = 0;
    prim->alphaSpeed = 0.0f;
    // The earlier of the two sound points. Rows 1 and 7 use it.
    if (row->sound == SpriteArgSound::kAtEffectFirst) PlayEffectWave(row->wave);
    SpriteArgSettings(*prim, *row);
    const std::string sprite = row->sprite;
    prim->SetSprName(sprite + ".spr");
    prim->SetActName(sprite + ".act");
    // The direction is worked out for each row, though only kByDirection reads it. It is taken
    // once at launch, so later camera turns do not change the chosen action.
    SpriteArgAct(*prim, *row, ScreenDirection());
    if (row->sound == SpriteArgSound::kAtListenerLast) ListenerCue(row->wave);
    // Kept as the last call on the prim, after its settings, file names and action are in place.
    prim->CopyToSegments();
}
