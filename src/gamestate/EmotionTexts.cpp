// The ten emotion shortcut texts of the chat ("/!", "/?", ...) and the test
// whether a chat line starts with an emotion word.
#include "foundation/CTokenizer.h"
#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "gamestate/EmotionMacros.h"
#include "resource/RegistryKey.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"
#include "script/MsgStrTexts.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<int, 10> kEmotionMsgs = {544, 545, 546, 547, 549, 550, 551, 552, 553, 554};
constexpr const char* kShortcutKey = tal::kEmotionMacroKey;
constexpr uint32_t kShortcutLimit = tal::kEmotionMacroBytes;

const char* BuiltInText(int number) {
    for (size_t i = 0; i < kBuiltInMsgCount; ++i)
        if (kBuiltInMsgs[i].number == number) return kBuiltInMsgs[i].text;
    return "";
}

}  // namespace

void CGameState::BuildEmotionTexts() {
    std::vector<std::string>& slots = m_pingAndEmotions.emotionKeys;
    slots.resize(kEmotionMsgs.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = MsgStr(kEmotionMsgs[i]);

    RegistryKey key;
    if (key.Open(tal::platform::HKEY_LOCAL_MACHINE, kShortcutKey)) {
        for (size_t i = 0; i < slots.size(); ++i) {
            char value[kShortcutLimit + 1] = {};
            // A value that does not fit the limit is not taken.
            if (!key.QueryValue(std::to_string(i), tal::platform::REG_SZ, value, kShortcutLimit)) continue;
            if (value[0] != 0) slots[i] = std::string(value, strnlen(value, kShortcutLimit));
        }
    }

    // A saved text still at the untranslated default follows this service's
    // message table.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == BuiltInText(kEmotionMsgs[i])) slots[i] = MsgStr(kEmotionMsgs[i]);
}

int CGameState::IsEmotionText(const std::string& chatText) const {
    CTokenizer words;
    words.Tokenize(chatText);
    if (words.Count() == 0) return 0;
    std::string word = words[0];
    StrLowerMbcs(word);
    int emotion = -1;
    if (!CallLuaFunction(GetLuaMgr(), "ReqEmotionByMsgStr", "s>d", word, &emotion)) return 0;
    return emotion >= 0 ? 1 : 0;
}
