#pragma once
// The server's rates as the rate announcements keep them, one record for the
// process, as the player values are. Main thread only.
#include <cstdint>
#include <string>

struct ServerRates {
    int32_t previous = 0;
    int32_t current = 0;
    std::string name;  // shown in the announcement's first line
};

inline ServerRates& GetServerRates() {
    static ServerRates rates;
    return rates;
}
