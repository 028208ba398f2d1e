// The server packets that open and feed the party recruitment board, its register and apply windows, the party join requests and the clan windows.
#include "mode/game/packets/PacketTable.h"
#include "ui/windows/guild_party_mail/recruitment/UIRequestJoinPartyMgr.h"

namespace tal::packets {
namespace {

constexpr uint16_t kPartyJoinRequest = 0x0AE7;
constexpr size_t kApplicantNameBytes = 24;

// 0x0AE7: an application to the leader's recruiting party.
bool OnPartyJoinRequest(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t gid = r.U32();
    const uint32_t aid = r.U32();
    const std::string name = r.FixedString(kApplicantNameBytes);
    const uint16_t level = r.U16();
    const uint16_t job = r.U16();
    if (!r.Ok()) return false;
    if (UIRequestJoinPartyMgr* requests = UIRequestJoinPartyMgr::GetInstance())
        requests->OnJoinRequest(aid, gid, name, level, job);
    return true;
}

}  // namespace

void AddRecruitmentWindowHandlers(PacketTable& table) { table.Add(kPartyJoinRequest, OnPartyJoinRequest); }

}  // namespace tal::packets
