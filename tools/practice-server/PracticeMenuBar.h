#pragma once
// The menu bar's requests to the server: the bank's opening (the packet id
// and the account id; the practice bank answers it) and the open-window
// request (kind 5: the attendance book), which the practice world takes and
// leaves unanswered.
#include <cstdint>

namespace tal::practice {

inline constexpr uint16_t kBankOpenRequest = 0x09AB;
inline constexpr uint16_t kOpenWindowRequest = 0x0A68;

}  // namespace tal::practice
