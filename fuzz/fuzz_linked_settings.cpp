// Feeds each input as a web service's reply to the account's or (first byte
// odd) the character's stored settings, as their load completions apply it.
#include "FuzzQuiet.h"
#include "contents/CAccountLinkedUserDataMgr.h"
#include "contents/CWhisperBlockMgr.h"
#include "contents/characterdata/CCharacterLinkedUserDataMgr.h"
#include "gamestate/CGameState.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The managers are created once and live through the whole run, while each input goes through
// reset, apply and save in turn. Building the save document makes the code that writes settings
// back work on whatever the reply left behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        tal::fuzz::Quiet();
        GetGameState().InitSkillValueTables();
        CWhisperBlockMgr::CreateInstance();
        CAccountLinkedUserDataMgr::CreateInstance();
        CCharacterLinkedUserDataMgr::CreateInstance();
        CCharacterLinkedUserDataMgr::SetRegistryLoader([] {});
        return true;
    }();
    (void)ready;
    // The first byte is only the selector; an input of one byte still applies an empty body.
    if (size < 1) return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        CCharacterLinkedUserDataMgr& character = *CCharacterLinkedUserDataMgr::GetInstance();
        // The manager is shared by all inputs, so it is reset before each reply to keep one
        // input's outcome from depending on earlier ones.
        character.Reset();
        character.ApplyReply(body, 1, 2, "Valmore");
        character.BuildSaveDocument();
    } else {
        CAccountLinkedUserDataMgr& account = *CAccountLinkedUserDataMgr::GetInstance();
        account.Reset();
        account.ApplyReply(body, 1, "Valmore");
        account.BuildSaveDocument();
    }
    return 0;
}
