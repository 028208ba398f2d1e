// The exchange window's replay records: partner number and level before the
// name, so that playback shows the level again, then the five step flags.
#include "ui/windows/common/UIExchangeWnd.h"

#include "ui/windows/common/WindowStateRecords.h"

namespace {

// These tags are written into recordings, so changing a value makes existing ones unreadable to
// RestoreState.
constexpr uint16_t kExchangeBeginTag = 20600;
constexpr uint16_t kExchangeNameTag = 20602;
constexpr uint16_t kExchangeNumberTag = 20603;
constexpr uint16_t kExchangeLevelTag = 20604;
constexpr uint16_t kExchangeFirstFlagTag = 20605;

}  // namespace

std::vector<uint8_t> UIExchangeWnd::GetStateData() {
    tal::ui::WindowStateWriter out(kExchangeBeginTag);
    out.U32(kExchangeNumberTag, partnerNumber);
    out.U16(kExchangeLevelTag, partnerLevel);
    out.Text(kExchangeNameTag, partnerName);
    // The position in this array decides the tag, from 20605 for ownSideLocked to 20609 for
    // cancelPressed. RestoreState's inner switch relies on the same order, so both must change
    // together.
    const int32_t flags[] = {ownSideLocked, partnerLocked, okPressed, exchangePressed, cancelPressed};
    uint16_t tag = kExchangeFirstFlagTag;
    for (int32_t flag : flags) out.U32(tag++, static_cast<uint32_t>(flag));
    return out.Finish();
}

// Replays the records in the order they were written. Number and level are only collected; the
// name record is what sends all three to the window, so it has to come after them.
void UIExchangeWnd::RestoreState(intptr_t pointer, intptr_t length) {
    const std::span<const uint8_t> payload = tal::ui::StatePayload(pointer, length);
    uint32_t number = 0;
    uint16_t level = 0;
    bool begun = false;
    tal::ui::WalkWindowState(payload, kExchangeBeginTag, [&](const tal::ui::StateRecord& record) {
        begun = true;
        uint32_t flag = 0;
        switch (record.tag) {
        case kExchangeNumberTag: record.U32(number); break;
        case kExchangeLevelTag: record.U16(level); break;
        case kExchangeNameTag: {
            const std::string name = record.Text();
            SendMsg(nullptr, kSetPartner, reinterpret_cast<intptr_t>(name.c_str()), number, level);
            break;
        }
        default:
            if (record.tag < kExchangeFirstFlagTag || record.tag > kExchangeFirstFlagTag + 4 || !record.U32(flag))
                break;
            // Pressed steps come back as they were; nothing is asked of the server again.
            switch (record.tag - kExchangeFirstFlagTag) {
            case 0:
                // Goes through SendMsg so that the money field is retired as well. A zero flag
                // does nothing: it does not undo a lock.
                if (flag) SendMsg(nullptr, kOwnLocked);
                break;
            case 1:
                if (flag) SendMsg(nullptr, kPartnerLocked);
                break;
            case 2: okPressed = flag ? 1 : 0; break;
            case 3: exchangePressed = flag ? 1 : 0; break;
            default: cancelPressed = flag ? 1 : 0; break;
            }
            break;
        }
    });
    // A payload holding just the begin tag yields no records, so its first two bytes are compared
    // as well, low byte first: 0x78, 0x50 is 20600. PlaceButtons is needed because the pressed
    // flags were set directly.
    if (begun || (payload.size() >= 6 && (payload[0] | payload[1] << 8) == kExchangeBeginTag)) {
        PlaceButtons();
        SendMsg(nullptr, kRebuildPanes);
    }
}
