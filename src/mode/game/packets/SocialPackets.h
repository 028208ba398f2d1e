#pragma once
// The guild and clan handler files, added together by
// AddSocialPacketHandlers (GuildPackets.cpp).
namespace tal::packets {

class PacketTable;

void AddGuildPacketHandlers(PacketTable& table);
void AddGuildRosterHandlers(PacketTable& table);
void AddClanPacketHandlers(PacketTable& table);

}  // namespace tal::packets
