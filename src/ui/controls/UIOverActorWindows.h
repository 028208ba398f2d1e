#pragma once
// The windows kept over and under an actor: the chat balloon (UIBalloonText.h),
// the chat-room and shop titles and the gauges (UIPcGage.h).
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIChatRoomTitle.h"
#include "ui/controls/UIMerchantShopTitle.h"
#include "ui/controls/UIPcGage.h"
