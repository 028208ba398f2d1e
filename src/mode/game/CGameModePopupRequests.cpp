// The requests of the pop-up menu's choices and the trap text box.
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstring>
#include <string>

namespace {

// Handles the pop-up menu's choices and the trap text. Message 101 stores a target name and a list
// of command ids, and 24 later uses the chosen row as an index into that list and acts on the
// stored target. OpenPlayerMenu fills the same popup fields, so 24 serves both menus. Message 131
// uses none of that state: it checks the typed text and sends it.
constexpr int kPopupSaveWhisperCommand = 11;
constexpr int kPopupFriendCommand = 21;
constexpr uint16_t kPopupFriendRequest = 0x0202;
constexpr uint16_t kPopupTrapTextRequest = 0x0367;
constexpr size_t kPopupNameField = 24;
constexpr size_t kPopupTrapTextField = 21;
constexpr int kPopupChatWnd = 1;
constexpr int kPopupForbiddenWordMsg = 50;
constexpr uint32_t kPopupRed = 0x0000FF;

}  // namespace

bool CGameMode::HandlePopupRequest(int64_t message, int64_t a, int64_t b, int64_t, int64_t, int64_t& answer) {
    answer = 0;
    switch (message) {
        case 101: {
            const char* name = reinterpret_cast<const char*>(static_cast<intptr_t>(a));
            // The length search stops at 24 bytes, so a name that fills its field without a
            // terminator is not read past its end.
            popupTargetName = name ? std::string(name, strnlen(name, kPopupNameField)) : std::string();
            // Only the name is known here; id 0 keeps the trade branch of case 24 from running.
            popupTargetId = 0;
            // The position is the row that 24 brings: row 0 gives 11, row 1 gives 21.
            popupCommandIds = {kPopupSaveWhisperCommand, kPopupFriendCommand};
            return true;
        }
        case 24: {
            // Other menus of the game mode answer 24 themselves; this one only while its ids are set.
            if (popupCommandIds.empty()) return false;
            // A row outside the list is taken without any action.
            if (a < 0 || a >= static_cast<int64_t>(popupCommandIds.size())) return true;
            const int command = popupCommandIds[static_cast<size_t>(a)];
            if (command == kPopupSaveWhisperCommand) {
                UIWindowMgr::GetInstance().SaveWhisperLog(popupTargetName);
            } else if (command == kPlayerMenuProhibitCommand) {
                OpenProhibitList();
            } else if (command == kPopupFriendCommand) {
                tal::ByteWriter w;
                w.U16(kPopupFriendRequest);
                w.FixedString(popupTargetName, kPopupNameField);
                connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
            } else if (command == kPlayerMenuTradeCommand && popupTargetId != 0) {
                AskForTrade(popupTargetId, popupTargetName);
            }
            return true;
        }
        case 131: {
            // Must point to at least four 32-bit values, as record[3] is read below.
            const auto* record = reinterpret_cast<const int32_t*>(static_cast<intptr_t>(a));
            const char* typed = reinterpret_cast<const char*>(static_cast<intptr_t>(b));
            if (!record) return true;
            const std::string text = typed ? typed : "";
            if (CMannerFilter::GetInstance().ContainsWord(text.c_str())) {
                UIWindowMgr& windows = UIWindowMgr::GetInstance();
                // The chat window is shown first so that the red line can be seen; the text is not
                // sent.
                windows.ShowWindowById(kPopupChatWnd, 1);
                windows.SendMsg(1, MsgStr(kPopupForbiddenWordMsg), kPopupRed, 0, 0);
                return true;
            }
            // A level in the record wins; 0 falls back to the player's own value for the skill in
            // record[0].
            const int level = record[3] != 0 ? record[3] : GetGameState().GetSkillValue(record[0]);
            tal::ByteWriter w;
            w.U16(kPopupTrapTextRequest);
            w.U16(static_cast<uint16_t>(level));
            w.U16(static_cast<uint16_t>(record[0]));
            w.U16(static_cast<uint16_t>(record[1]));
            w.U16(static_cast<uint16_t>(record[2]));
            // At most 20 bytes of text and its terminator.
            w.FixedString(text.substr(0, kPopupTrapTextField - 1), kPopupTrapTextField);
            connection_.Send(static_cast<int>(w.Size()), w.Bytes().data());
            return true;
        }
        default: return false;
    }
}
