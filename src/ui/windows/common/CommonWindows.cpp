/*
 * Registers the common windows by calling one function per family; a new family has to be added to
 * this list to be registered along with the others.
 */
#include "ui/windows/common/CommonWindows.h"

void RegisterCommonWindows() {
    RegisterStateWindows();
    RegisterNpcWindows();
    RegisterTradeWindows();
    RegisterPopupWindows();
    RegisterLoginSideWindows();
    RegisterPanelWindows();
    RegisterEquipWindows();
    RegisterCommonItemWindows();
    RegisterMenuBarWindows();
    RegisterMinimapWindows();
    RegisterChatRoomWindows();
    RegisterWhisperWindows();
    RegisterPartyEmotionWindows();
    RegisterCompanionWindows();
    RegisterBankBookWindows();
    RegisterTipWindows();
    RegisterReplayWindows();
}
