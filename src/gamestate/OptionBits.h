/*
 * Picks single bits out of an option word, or compares the same bit in an old and a new word,
 * without storing anything. The numbered tests are thin wrappers that fix the bit position and
 * leave the shifting to the two tal helpers, so a change in a helper reaches all the wrappers. The
 * two pointer functions at the end are different: they change the caller's word in place, and they
 * touch bit 6 and no other.
 */
#pragma once
// Tests of the 32-bit option word that the server sends with each actor
// (mounts, hiding states, costumes), and of the change between two words.
#include <cstdint>

namespace tal {
// The shift count must lie in 0..31, as a larger or negative one is undefined in C++. For word
// 0x60 and bit 6 the shift gives 1, and the mask drops higher bits.
constexpr bool OptionBit(uint32_t word, int bit) { return (word >> bit) & 1u; }
// XOR leaves 1 where the words differ, so setting and clearing both count as a change. From 0x40
// to 0x60, bit 5 gives 0 ^ 1 = 1 and bit 6 gives 1 ^ 1 = 0.
constexpr bool OptionBitChanged(uint32_t oldWord, uint32_t newWord, int bit) {
    return ((oldWord >> bit) ^ (newWord >> bit)) & 1u;
}
}  // namespace tal

// Bits 3, 7 to 10, 17 and 29 to 31 have no named test here.
constexpr bool IsOptionBit0(uint32_t w) { return tal::OptionBit(w, 0); }
constexpr bool IsOptionBit1(uint32_t w) { return tal::OptionBit(w, 1); }
constexpr bool IsOptionBit2(uint32_t w) { return tal::OptionBit(w, 2); }
constexpr bool IsOptionBit4(uint32_t w) { return tal::OptionBit(w, 4); }
constexpr bool IsOptionBit5(uint32_t w) { return tal::OptionBit(w, 5); }
constexpr bool IsOptionBit6(uint32_t w) { return tal::OptionBit(w, 6); }
constexpr bool IsOptionBit11(uint32_t w) { return tal::OptionBit(w, 11); }
constexpr bool IsOptionBit12(uint32_t w) { return tal::OptionBit(w, 12); }
constexpr bool IsOptionBit13(uint32_t w) { return tal::OptionBit(w, 13); }
constexpr bool IsOptionBit14(uint32_t w) { return tal::OptionBit(w, 14); }
constexpr bool IsOptionBit15(uint32_t w) { return tal::OptionBit(w, 15); }
constexpr bool IsOptionBit16(uint32_t w) { return tal::OptionBit(w, 16); }
constexpr bool IsOptionBit18(uint32_t w) { return tal::OptionBit(w, 18); }
constexpr bool IsOptionBit19(uint32_t w) { return tal::OptionBit(w, 19); }
constexpr bool IsOptionBit20(uint32_t w) { return tal::OptionBit(w, 20); }
constexpr bool IsOptionBit21(uint32_t w) { return tal::OptionBit(w, 21); }
constexpr bool IsOptionBit22(uint32_t w) { return tal::OptionBit(w, 22); }
constexpr bool IsOptionBit23(uint32_t w) { return tal::OptionBit(w, 23); }
constexpr bool IsOptionBit24(uint32_t w) { return tal::OptionBit(w, 24); }
constexpr bool IsOptionBit25(uint32_t w) { return tal::OptionBit(w, 25); }
constexpr bool IsOptionBit26(uint32_t w) { return tal::OptionBit(w, 26); }
constexpr bool IsOptionBit27(uint32_t w) { return tal::OptionBit(w, 27); }
constexpr bool IsOptionBit28(uint32_t w) { return tal::OptionBit(w, 28); }
// Looks at the whole word, so a bit without a named test also makes this false.
constexpr bool IsOptionWordZero(uint32_t w) { return w == 0; }

// Fewer bits have a change test than a plain one: bit 22, for example, has no counterpart here.
constexpr bool IsOptionBit0Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 0); }
constexpr bool IsOptionBit1Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 1); }
constexpr bool IsOptionBit2Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 2); }
constexpr bool IsOptionBit4Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 4); }
constexpr bool IsOptionBit5Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 5); }
constexpr bool IsOptionBit6Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 6); }
constexpr bool IsOptionBit13Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 13); }
constexpr bool IsOptionBit15Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 15); }
constexpr bool IsOptionBit19Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 19); }
constexpr bool IsOptionBit20Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 20); }
constexpr bool IsOptionBit21Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 21); }
constexpr bool IsOptionBit23Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 23); }
constexpr bool IsOptionBit24Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 24); }
constexpr bool IsOptionBit25Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 25); }
constexpr bool IsOptionBit26Changed(uint32_t o, uint32_t n) { return tal::OptionBitChanged(o, n, 26); }

// The game mode's "/hide" works on a copy of an option word with these.
inline int* ClearOptionBit6(int* word) {
    // A null pointer is passed through untouched. The mask keeps all other bits, so 0x60 becomes
    // 0x20.
    if (word) *word = static_cast<int>(static_cast<uint32_t>(*word) & ~0x40u);
    return word;
}
inline int* SetOptionBit6(int* word) {
    // Setting a bit that is already set changes nothing, so repeated calls are harmless to the
    // word.
    if (word) *word = static_cast<int>(static_cast<uint32_t>(*word) | 0x40u);
    return word;
}
