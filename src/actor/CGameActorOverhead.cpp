// The windows hung over and under an actor by its messages (chat balloon,
// chat-room and shop titles, cast bar, hit-point gauge), the vanish that
// fades the actor out, and the colour flash.
#include "3dlib/renderer/CRenderer.h"
#include "actor/ActorHelpers.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "ui/controls/UIOverActorWindows.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/WorldHost.h"

#include <cstring>
#include <string_view>

namespace {

// The packet that tells the server a progress bar has ended: its id alone.
constexpr uint16_t kProgressEndPacket = 0x02F1;

// Takes the pointer by reference, so the actor's own member is cleared along with the window. A
// null member is left alone, which makes a repeated close message harmless.
template <typename T>
void Remove(T*& window) {
    if (!window) return;
    UIWindowMgr::GetInstance().RemoveWindow(window);
    window = nullptr;
}

}  // namespace

// True means the message was answered and SendMsg stops there. False lets the attached-effect
// handler see it next.
bool CGameActor::OnWindowMessage(int64_t msg, int64_t p1, int64_t p2, int64_t p3) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Most messages passing through here are not for the windows: the clock
    // is read only by those that keep a time.
    switch (msg) {
        case 7: {
            const char* received = reinterpret_cast<const char*>(static_cast<intptr_t>(p1));
            if (!received) return true;
            // The chat window's and the navigation links' conversions come
            // with those windows; the text shows as received until then.
            const std::string_view text(received, strnlen(received, 4096));
            // The length scan stops at 4096 bytes, so longer text is cut. Empty text returns
            // before the time is stored, leaving a balloon that is already up as it was.
            if (text.empty()) return true;
            balloonTime = ActorNow();
            // One balloon is kept per actor: a later message puts its text into the existing
            // window and restarts its time.
            if (!balloonWnd) {
                auto* balloon = new UITransBalloonText;
                balloon->Create(8, 8);
                windows.AddWorldWindow(balloon);
                balloonWnd = balloon;
            }
            auto* balloon = static_cast<UITransBalloonText*>(balloonWnd);
            balloon->textStyle = IsLocalPlayer() ? GetPlayerValues().textStyle : textStyle;
            balloon->SetText(text, '#');
            // A p2 of 0 means no colour was given, and the balloon's own colour stays.
            if (p2 != 0) balloon->textColour = static_cast<uint32_t>(p2);
            // Read after SetText, so that the centring uses the size the balloon has with its new
            // text.
            balloonW = balloon->width;
            balloonH = balloon->height;
            balloon->Move(screenX - balloonW / 2, screenY - tal::ScaleToScreenHeight(110));
            return true;
        }
        case 32: case 55: case 141: {
            // A reference to the chosen member, so the window created below is stored in the
            // actor. Message 32 uses the first slot, 55 the second and 141 the third; the close
            // messages 33, 54 and 142 match them in that order.
            UIWindow*& slot = msg == 32 ? nameWnd1 : msg == 55 ? nameWnd2 : nameWnd3;
            if (!slot) {
                UIActorTitle* title = msg == 32 ? static_cast<UIActorTitle*>(new UIChatRoomTitle)
                                                : new UIMerchantShopTitle(msg == 55 ? 0 : 1);
                title->Create(140, 34);
                windows.AddWorldWindow(title);
                slot = title;
            }
            auto* title = static_cast<UIActorTitle*>(slot);
            title->SendMsg(34, static_cast<intptr_t>(p1), textStyle);
            // Shop titles are also told the actor's id. They alone obey the showShopTitles option;
            // a chat-room title is shown regardless.
            if (msg != 32) title->SendMsg(28, static_cast<intptr_t>(gid), 0);
            title->Move(screenX - 70, screenY - tal::ScaleToScreenHeight(110));
            if (msg != 32 && !GetActorViewOptions().showShopTitles) title->SetShow(0);
            return true;
        }
        case 33: Remove(nameWnd1); return true;
        case 54: Remove(nameWnd2); return true;
        case 142: Remove(nameWnd3); return true;
        case 82: {
            // A bar that is already up is reused, and the new message just restarts its times.
            if (!castBarWnd) {
                static const int k = tal::ScaleToScreenHeight(81);
                castBarWnd = new UIRechargeGage;
                castBarWnd->Create(60, 6);
                castBarWnd->Move(screenX - 30, static_cast<int>(static_cast<float>(screenY) - screenScale * k));
                windows.AddWorldWindow(castBarWnd);
            }
            const uint32_t now = ActorNow();
            // p1 is the duration. ProcessState compares castEndTime with the clock to leave kCast,
            // and then sends message 83 to close this bar.
            castEndTime = now + static_cast<uint32_t>(p1);
            castStartTime = now;
            return true;
        }
        case 83:
            Remove(castBarWnd);
            if (IsLocalPlayer()) {
                PlayerValues& values = GetPlayerValues();
                if (values.progressNoticeFlag == 1)
                    if (tal::WorldHost* mode = tal::GetWorldHost()) {
                        // The id goes out low byte first: 0x02F1 is sent as F1 02.
                        const uint8_t packet[2] = {static_cast<uint8_t>(kProgressEndPacket & 0xFF),
                                                   static_cast<uint8_t>(kProgressEndPacket >> 8)};
                        mode->SendToServer(packet, 2);
                    }
                // Cleared even when nothing was sent, so one request gives at most one notice.
                values.progressNoticeFlag = 0;
            }
            return true;
        case 145: {
            // A value of -1 in either number takes the gauge away.
            if (p1 == -1 || p2 == -1) {
                Remove(gaugeWnd);
                return true;
            }
            // With p3 at 1 the old gauge is dropped, so the block below builds a fresh one.
            if (p3 == 1) Remove(gaugeWnd);
            if (!gaugeWnd) {
                gaugeWnd = new UIMonsterGage;
                gaugeWnd->Create(60, 5);
                windows.AddWorldWindow(gaugeWnd);
            }
            gaugeWnd->SetValue(static_cast<int>(p1), static_cast<int>(p2));
            gaugeWnd->KeeperMove(screenX - gaugeWnd->width / 2,
                                 static_cast<int>(static_cast<float>(screenY) +
                                                  static_cast<float>(tal::ScaleToScreenHeight(12)) * screenScale));
            // Moved here, not by the tick's placing: the next tick checks the window.
            gaugeSpot.window = nullptr;
            return true;
        }
        case 99:
            SetGid(0xFFFFFFFFu);
            auraLevelShown = 0;
            drawShadow = 0;
            // FadeOrVanish uses half the remaining time as opacity, so 510 starts the fade at 510
            // / 2 = 255, fully opaque.
            vanishTime = ActorNow() + 510;
            // Zero means no vanish is running, so a sum that wraps to exactly 0 is moved to 1.
            if (vanishTime == 0) vanishTime = 1;
            return true;
        // Keeps the low byte of each number as a colour part: 0x1FF becomes 255. Message 128 lifts
        // the lock but leaves the colour as it is.
        case 127:
            colorLocked = 1;
            tintRed = static_cast<uint8_t>(p1 & 0xFF);
            tintGreen = static_cast<uint8_t>(p2 & 0xFF);
            tintBlue = static_cast<uint8_t>(p3 & 0xFF);
            SetColor(255, tintRed, tintGreen, tintBlue);
            return true;
        case 128:
            colorLocked = 0;
            return true;
        default:
            return false;
    }
}
