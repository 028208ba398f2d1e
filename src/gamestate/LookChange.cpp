// The look-change notices that name the own character.
#include "gamestate/CGameState.h"

namespace {

constexpr uint16_t kLookChange = 0x01D7;

}  // namespace

void CGameState::ChangeOwnLook(uint16_t packetId, uint32_t accountId, int type, int32_t value, int32_t value2) {
    if (accountId != m_identity.accountId) return;
    const bool newer = packetId == kLookChange;
    OwnLooks& own = m_looks.own;
    switch (type) {
        case 0:
            if (own.bodyPalette < 2) own.bodyPalette = newer && value2 == 0 && value >= 4001 && value <= 4007 ? 1 : 0;
            // The newer notice repeats the job with other look changes.
            if (!newer || m_identity.job != value) SetJob(value);
            break;
        case 1: own.hairStyle = value; break;
        case 2:
            own.weaponViewId = value;
            own.leftHandViewId = newer ? value2 : 0;
            // A shield item in the left hand is drawn as the shield.
            if (newer && value != 0 && GetItemClassNum(value2) == -1) own.shieldViewId = value2;
            break;
        case 3:
        case 4:
        case 5: own.headgear[size_t(type - 3)] = value; break;
        case 6: own.hairPalette = value; break;
        case 7: own.bodyPalette = value; break;
        case 8:
            if (!newer) own.shieldViewId = value;
            break;
        case 11:
            if (newer) {
                own.headgear = {};
                own.robe = 0;
            }
            break;
        case 12:
            if (newer) own.robe = value;
            break;
        case 13:
            if (newer) own.bodyViewId2 = value;
            break;
        default: break;
    }
}
