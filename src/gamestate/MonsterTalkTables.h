#pragma once
// The names under which the monster and pet talk tables file their lines,
// and the forms of address turned for a female owner (code page 949).
#include <cstddef>
#include <cstdint>

namespace tal::monsters {

struct PetTalkName {
    int32_t job;
    const char* name;
};
// Sorted by class id.
extern const PetTalkName kPetTalkNames[];
extern const size_t kPetTalkNameCount;

struct AddressPair {
    const char* word;
    const char* replacement;
};
// Applied in this order.
extern const AddressPair kFemaleAddressPairs[];
extern const size_t kFemaleAddressPairCount;

// The pet's element name; "glubby" for a class without one of its own.
const char* PetTalkNameOf(int job);
// Null for a situation without an element name.
const char* MonsterSituationName(int situation);
const char* PetSituationName(int situation);
const char* HungerGradeName(int grade);

}  // namespace tal::monsters
