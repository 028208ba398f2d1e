// Handlers of the party's options and of an actor's emotion.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <iterator>

namespace tal::packets {
namespace {

constexpr uint16_t kPartyOptionNotice = 0x07D8;
constexpr uint16_t kEmotionNotice = 0x00C0;
constexpr int kPartyOptionSize = 8;
constexpr int kEmotionNoticeSize = 7;
constexpr int kRefreshMsg = 60;
constexpr int kShowEmotionMsg = 21;
constexpr uint32_t kOptionLineColour = 0xFFFF00;

// Label and the two choices' messages of each option, as the setting window shows them.
struct OptionTexts {
    int label, first, second;
};
constexpr OptionTexts kOptionTexts[] = {{292, 287, 288}, {293, 289, 290}, {738, 739, 740}};

// 0x07D8: experience share (2: the first choice, fixed), item pickup, item distribution.
bool OnPartyOptions(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < kPartyOptionSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t share = r.I32();
    const uint8_t pickup = r.U8();
    const uint8_t distribution = r.U8();
    if (!r.Ok()) return false;
    CGameState& state = GetGameState();
    state.m_partyLists.settings = {share, pickup, distribution};

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int id : {53, 207})
        if (UIWindow* window = windows.GetWindow(id)) {
            window->SendMsg(nullptr, kRefreshMsg);
            break;
        }
    for (size_t i = 0; i < std::size(kOptionTexts); ++i) {
        const OptionTexts& texts = kOptionTexts[i];
        const int value = state.m_partyLists.settings[i];
        windows.SendMsg(1, MsgStr(texts.label) + " : " + MsgStr(value == 1 ? texts.second : texts.first),
                        kOptionLineColour);
    }
    return true;
}

// 0x00C0: an actor shows an emotion over its head.
bool OnEmotion(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kEmotionNoticeSize) return false;
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t actorId = r.U32();
    const uint8_t emotion = r.U8();
    if (!r.Ok()) return false;
    if (CGameActor* actor = mode.world ? mode.world->GetGameActorByAID(actorId) : nullptr)
        actor->SendMsg(nullptr, kShowEmotionMsg, emotion);
    return true;
}

}  // namespace

void AddPartySettingHandlers(PacketTable& table) {
    table.Add(kPartyOptionNotice, OnPartyOptions);
    table.Add(kEmotionNotice, OnEmotion);
}

}  // namespace tal::packets
