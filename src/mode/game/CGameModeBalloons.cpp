// The broadcast balloon: one text window the server's announcements fill,
// taken down a while after it was last shown; the achievement banner likewise.
#include "mode/game/CGameMode.h"
#include "platform/Clock.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

UIWindow* CGameMode::OpenBroadcastBalloon() {
    UIWindow* balloon = FindLiveWindow(broadcastBalloonSerial_);
    if (!balloon) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        UIWindowMgr::GetInstance().AddWindow(balloon);
        broadcastBalloonSerial_ = balloon->serial;
    }
    broadcastBalloonStart_ = tal::platform::TimeGetTime();
    return balloon;
}

void CGameMode::ExpireBroadcastBalloon(uint32_t now) {
    if (broadcastBalloonSerial_ == 0 || now - broadcastBalloonStart_ < kBroadcastBalloonMs) return;
    // Someone else may have closed it meanwhile.
    if (UIWindow* balloon = FindLiveWindow(broadcastBalloonSerial_)) UIWindowMgr::GetInstance().RemoveWindow(balloon);
    broadcastBalloonSerial_ = 0;
}

void CGameMode::ExpireAchievementBalloon(uint32_t now) {
    // A banner filled later in the frame than `now` was read is not yet due.
    if (achievementBalloonSerial == 0 ||
        static_cast<int32_t>(now - achievementBalloonTime) < static_cast<int32_t>(kAchievementBalloonMs))
        return;
    if (UIWindow* balloon = FindLiveWindow(achievementBalloonSerial)) UIWindowMgr::GetInstance().RemoveWindow(balloon);
    achievementBalloonSerial = 0;
}
