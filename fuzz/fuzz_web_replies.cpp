// The web services' readers of outside input: a reply body as the client
// reads it, a script file as the practice web service reads it, and the
// replies each feature applies (stored settings, party board, store backup).
// The first byte picks the reader, the rest is the input.
#include "FuzzQuiet.h"
#include "PracticeWeb.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataMgr.h"
#include "contents/http/WebReply.h"
#include "contents/adventureragency/CAdventurerAgencyMgr.h"
#include "contents/mcstorebackupdata/CMCStoreInfoBackup.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Creates the managers on the first input, then hands the bytes after the first to one of eleven
// readers. The managers outlive each input: the two user data managers are reset before they take
// a reply, while the board and the store get no reset here. Only the plain reply parser has its
// result checked; the other readers just have to survive the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        tal::fuzz::Quiet();
        GetGameState().InitSkillValueTables();
        CWhisperBlockMgr::CreateInstance();
        CAccountLinkedUserDataMgr::CreateInstance();
        CCharacterLinkedUserDataMgr::CreateInstance();
        // An empty loader takes the registry's place, so calling it loads nothing.
        CCharacterLinkedUserDataMgr::SetRegistryLoader([] {});
        CAdventurerAgencyMgr::CreateInstance();
        return true;
    }();
    (void)ready;
    // Without a first byte there is no reader to pick, and size - 1 would wrap round to a huge
    // length.
    if (size == 0) return 0;
    // A single byte gives an empty text, so the readers meet an empty body as well.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const AsyncWorkResult done{1, "fuzz", "success", true};
    CAdventurerAgencyMgr& board = *CAdventurerAgencyMgr::GetInstance();
    CMCStoreInfoBackup& store = CMCStoreInfoBackup::GetInstance();
    // Bytes 0, 11 and 22 all pick case 0; a remainder of 10 falls to the default.
    switch (data[0] % 11) {
        case 0: {
            Json::Value root;
            // Refusing a text is fine, but one that is accepted must have an object at its root.
            if (tal::web::ParseWebReply(text, root) && !root.isObject()) __builtin_trap();
            break;
        }
        case 1: {
            std::map<std::string, tal::practiceweb::ScriptedAnswer> answers;
            std::string error;
            tal::practiceweb::ReadScriptFile(text, answers, error);
            break;
        }
        case 2: {
            CAccountLinkedUserDataMgr& account = *CAccountLinkedUserDataMgr::GetInstance();
            // Starts from a reset state, so a result depends on this reply and not on an earlier
            // one.
            account.Reset();
            account.ApplyReply(text, 1, "Valmore");
            account.BuildSaveDocument();
            break;
        }
        case 3: {
            CCharacterLinkedUserDataMgr& character = *CCharacterLinkedUserDataMgr::GetInstance();
            character.Reset();
            character.ApplyReply(text, 1, 2, "Valmore");
            // Runs whether or not the reply was taken, so the writer meets whatever state it left.
            character.BuildSaveDocument();
            break;
        }
        case 4: board.OnRegistered(done, text); break;
        case 5: board.OnPartyList(done, text); break;
        case 6: board.OnMyParty(done, text); break;
        case 7: board.OnStopRecruiting(done, text); break;
        case 8: board.OnChangeMaster(done, text); break;
        case 9: store.OnLoaded(done, text); break;
        default: store.OnSaved(done, text); break;
    }
    // Done after every reader, and before the removed windows are freed, so that window 324 does
    // not carry over into the next input.
    UIWindowMgr::GetInstance().DeleteWindow(324);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    return 0;
}
