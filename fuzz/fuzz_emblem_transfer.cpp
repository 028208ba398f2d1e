// Feeds each input to the emblem transfer: with the first byte even, the
// rest is a run of 0x0B36 packets (a length byte, then that many bytes after
// the length field) handed to the handler; with it odd, the rest is a web
// service's download body, cut into 0x0B36 packets, injected into the
// connection and taken off it as the frame's packet loop does. Finished
// transfers are written to an emblem cache under the temp folder.
#include "FuzzGameMode.h"
#include "FuzzQuiet.h"
#include "contents/emblem/CGuildMgr.h"
#include "contents/emblem/CEmblemDataMgr.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tal::fuzz::FuzzGameMode* fixture = [] {
        tal::fuzz::Quiet();
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tal_fuzz_emblem";
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        static const std::string world = "Fuzzhold";
        CGuildMgr::SetWorldNameOverride(&world);
        return new tal::fuzz::FuzzGameMode;
    }();
    if (size < 1 || size > CEmblemDataMgr::kMaxDownloadBytes + 1) return 0;
    if ((data[0] & 1) == 0) {
        size_t at = 1;
        while (at < size) {
            const size_t length = std::min<size_t>(data[at], size - at - 1);
            fixture->Feed(0x0B36, true, data + at + 1, length);
            at += 1 + length;
        }
        return 0;
    }
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const int32_t guild = static_cast<int32_t>(size * 31);
    for (const auto& packet : CEmblemDataMgr::BuildTransferPackets(body, guild, 3))
        fixture->connection.InjectReceived(static_cast<int>(packet.size()), packet.data());
    int32_t length = 0;
    while (const uint8_t* packet = fixture->connection.TakePacket(length)) {
        const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(0x0B36);
        if (route) route->handler(fixture->mode, packet, length, route->form);
    }
    return 0;
}
