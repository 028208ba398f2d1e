#pragma once
// The practice server's character chores beside the list: the choice of the
// characters kept when an account's characters are brought onto one server
// (0x028C), renames (0x08FC, answered by 0x08FD) and the collection slot
// machine, opened by the "!slots" chat word.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::practice {

// 0x028C: the account and the chosen character ids; false for a packet of
// another length or a count outside 1..9.
bool ReadKeepRequest(const uint8_t* packet, int length, uint32_t& accountId, std::vector<uint32_t>& charIds);
// 0x08FC: the character and its new name (up to the first zero of 24 bytes).
bool ReadRenameRequest(const uint8_t* packet, int length, uint32_t& charId, std::string& name);
// 0x08FD: 0 renamed, else the refusal.
std::vector<uint8_t> RenameAnswer(uint32_t result);

bool IsSlotMachineWord(const std::string& line);
// 0x08B5 sent to the client: open the slot machine holding the value its click sends back.
std::vector<uint8_t> SlotMachineOpen(int32_t value);
// 0x08B5 from the client: the start request's value; false for another length.
bool ReadSlotMachineStart(const uint8_t* packet, int length, int32_t& value);
// 0x08B6: the result flag (non-zero stops the machine on its last picture).
std::vector<uint8_t> SlotMachineResult(bool win);

}  // namespace tal::practice
