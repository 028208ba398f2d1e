// The built-in pet state table and the pet act numbers formed from it.
#include "gamestate/CGameState.h"

namespace {

// [hunger][intimacy][situation]; -1: the pet shows nothing. The last
// situation of intimacy grade 0 is never written and keeps 0.
constexpr int32_t kUnset = 0;
constexpr StateTable kPetStates = {{
    {{{32, 32, 29, 29, 6, 23, kUnset},
      {32, 32, 29, 29, 6, 6, 4},
      {20, 32, -1, 32, 4, 20, 9},
      {33, -1, -1, 9, 20, 9, 5},
      {18, -1, -1, 20, 33, 2, 5}}},
    {{{20, 32, 29, 29, 32, 32, kUnset},
      {20, 32, -1, 32, 29, 32, 32},
      {33, -1, -1, 9, 20, 9, 5},
      {18, -1, -1, 20, 33, 2, 5},
      {15, -1, -1, 19, 3, 2, 21}}},
    {{{32, 32, -1, 32, 29, 4, kUnset},
      {20, -1, -1, 9, 9, 9, 20},
      {33, -1, -1, 20, 33, 2, 5},
      {18, -1, -1, 19, 18, 2, 21},
      {15, 21, -1, 23, 14, 33, 21}}},
    {{{32, -1, -1, 9, 9, 9, kUnset},
      {32, -1, -1, 20, 20, 20, 9},
      {20, -1, -1, 19, 21, 2, 5},
      {33, 21, 19, 23, 3, 33, 21},
      {18, 21, 26, 28, 30, 22, 18}}},
    {{{23, -1, -1, 20, 20, 20, kUnset},
      {32, -1, -1, 19, 20, 0, 0},
      {32, 21, 19, 23, 18, 33, 21},
      {20, 21, 26, 28, 3, 18, 18},
      {20, 21, 26, 28, 30, 18, 30}}},
}};

}  // namespace

void CGameState::FillStateTable() { m_petStateTable = kPetStates; }

int CGameState::GetTableValue(int hungerGrade, int intimacyGrade, int situation) const {
    // Grades come from the pet's values and situations from packets.
    if (hungerGrade < 0 || hungerGrade > 4 || intimacyGrade < 0 || intimacyGrade > 4 || situation < 0 ||
        situation > 6)
        return -1;
    const int32_t entry = m_petStateTable[size_t(hungerGrade)][size_t(intimacyGrade)][size_t(situation)];
    return entry == -1 ? -1 : entry * 10 + 2;
}

int CGameState::MakePetActNumber(int petJob, int situation, int hungerGrade) {
    const uint32_t sex = GetSex() == 1 ? 1 : 0;
    // Unsigned, so that a stray job id wraps instead of overflowing.
    return int(1000u * uint32_t(petJob) + 100u * uint32_t(situation) + 10u * uint32_t(hungerGrade) + sex);
}
