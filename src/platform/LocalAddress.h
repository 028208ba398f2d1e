#pragma once
// The machine's own IPv4 addresses, as a host-name lookup lists them: every
// interface that is up, with loopback addresses only when there is nothing
// else (a machine without a network still answers 127.0.0.1).
#include <cstdint>
#include <vector>

namespace tal::platform {

// Addresses in network byte order, in the order the system lists its
// interfaces. False when the list cannot be read.
bool LocalIPv4Addresses(std::vector<uint32_t>& out);

// Replaces where the list comes from (null restores the system's); lets a
// caller stand in for machines with other networks.
using LocalAddressSource = bool (*)(std::vector<uint32_t>& out);
void SetLocalAddressSource(LocalAddressSource source);

}  // namespace tal::platform
