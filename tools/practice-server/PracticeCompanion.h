#pragma once
// The practice server's companions: every character has a pet (its
// information goes out at map entry), which is fed, performs, takes off its
// accessory and is renamed on request; a probe (the chat word "!probe", or
// skill 93 used on a monster) answers with the monster information packet.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kPetInformation = 0x01A2;
inline constexpr uint16_t kPetStatus = 0x01A4;
inline constexpr uint16_t kPetName = 0x08DA;
inline constexpr uint16_t kPetCommandRequest = 0x01A1;
inline constexpr uint16_t kPetNameRequest = 0x01A5;
inline constexpr uint16_t kMonsterInformation = 0x018C;
inline constexpr uint16_t kMonsterProbeSkill = 93;

// One connection's pet.
struct PetSession {
    uint32_t actorId = 30001;
    int16_t classId = 1302;
    std::string name = "Pipkin";
    uint8_t renamed = 0;
    uint16_t level = 12;
    int16_t hunger = 60;
    int16_t intimacy = 250;
    int16_t accessory = 5021;
};

// What a probed monster shows.
struct ProbedMonster {
    int16_t classId = 0;
    int16_t level = 0;
    int32_t hp = 0;
};

bool IsProbeWord(const std::string& line);
std::vector<uint8_t> BuildPetInformation(const PetSession& pet);
std::vector<uint8_t> BuildPetStatus(uint32_t actorId, uint8_t kind, int32_t value);
// The pet's information and its actor id (a status record) as at map entry.
std::vector<std::vector<uint8_t>> PetAtEntry(const PetSession& pet);
// The answers to a pet command or a new name; nothing for a damaged request.
std::vector<std::vector<uint8_t>> AnswerPetRequest(PetSession& pet, const uint8_t* packet, int length);
std::vector<uint8_t> BuildMonsterInformation(const ProbedMonster& monster);

}  // namespace tal::practice
