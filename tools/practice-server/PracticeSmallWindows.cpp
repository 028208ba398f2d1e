/*
 * Turns a chat word into the packets that open or close a small window. SmallWindowWordReply picks
 * the word and hands the work to BuildCutIn or BuildWarpList, or writes the dress room's packet
 * itself. The older form changes only the picture packets.
 */
#include "PracticeSmallWindows.h"

#include "SampleMap.h"
#include "SampleSmallWindowAssets.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kSmallPictureNameBytes = 64;
constexpr size_t kOlderPictureNameBytes = 16;
constexpr size_t kSmallWarpNameBytes = 16;

}  // namespace

// Matches the whole line, so a word with anything after it is not taken. SmallWindowWordReply
// tests the same words again, and a new one belongs in both.
bool IsSmallWindowWord(const std::string& line) {
    return line == "!illust" || line == "!illustoff" || line == "!warplist" || line == "!dressroom";
}

std::vector<uint8_t> BuildCutIn(const std::string& name, uint8_t placement, bool olderForm) {
    // A name the older field cannot hold whole would name another picture.
    if (olderForm && name.size() >= kOlderPictureNameBytes) return {};
    tal::ByteWriter w;
    w.U16(olderForm ? kCutInOlderPacket : kCutInPacket);
    w.FixedString(name, olderForm ? kOlderPictureNameBytes : kSmallPictureNameBytes);
    w.U8(placement);
    return w.Bytes();
}

std::vector<uint8_t> BuildWarpList(const std::vector<std::string>& names) {
    tal::ByteWriter w;
    w.U16(kWarpListPacket);
    // The length counts its own two bytes and the id's: four names give 4 + 16 * 4 = 68.
    w.U16(static_cast<uint16_t>(4 + kSmallWarpNameBytes * names.size()));
    for (const std::string& name : names) w.FixedString(name, kSmallWarpNameBytes);
    return w.Bytes();
}

std::vector<std::vector<uint8_t>> SmallWindowWordReply(const std::string& line, bool olderForms) {
    if (line == "!illust") return {BuildCutIn(tal::tools::kSampleKeeperPortrait, kPortraitPlacement, olderForms)};
    if (line == "!illustoff") return {BuildCutIn("", kNoPicture, olderForms)};
    if (line == "!warplist")
        // Maps by their ground files, as the lists of warps name them.
        return {BuildWarpList({"sample.gat", std::string(tal::tools::kSampleSecondMap) + ".gat", "Random", "cancel"})};
    if (line == "!dressroom") {
        tal::ByteWriter w;
        w.U16(kDressRoomPacket);
        w.U16(0);
        return {w.Bytes()};
    }
    return {};
}

}  // namespace tal::practice
