/*
 * Lists the IPv4 addresses of the interfaces that are up, from a replaceable source or else from
 * getifaddrs.
 */
#include "platform/LocalAddress.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

namespace tal::platform {
namespace {

std::atomic<LocalAddressSource> g_addressSource{nullptr};

bool SystemAddresses(std::vector<uint32_t>& out) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    std::vector<uint32_t> loopback;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface may have no address at all, and one with several appears once for each.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if (!(entry->ifa_flags & IFF_UP)) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        (entry->ifa_flags & IFF_LOOPBACK ? loopback : out).push_back(in->sin_addr.s_addr);
    }
    ::freeifaddrs(list);
    // Loopback addresses were kept apart and count only if nothing else was found; the caller has
    // emptied out beforehand.
    if (out.empty()) out = std::move(loopback);
    return true;
}

}  // namespace

bool LocalIPv4Addresses(std::vector<uint32_t>& out) {
    out.clear();
    // Loaded once, so the pointer tested is the pointer called.
    LocalAddressSource source = g_addressSource.load();
    return source ? source(out) : SystemAddresses(out);
}

void SetLocalAddressSource(LocalAddressSource source) { g_addressSource.store(source); }

}  // namespace tal::platform
