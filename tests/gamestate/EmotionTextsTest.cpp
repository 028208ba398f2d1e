/*
 * Checks how the ten emotion shortcut texts are built and how a chat line is recognised as an
 * emotion. BuildEmotionTexts fills each slot from the message table unless the registry holds a
 * usable text under the slot's number. IsEmotionText takes a word from the line and asks the Lua
 * function ReqEmotionByMsgStr about it. The message table is shared by the tests, so the one that
 * replaces it must load it again at its end.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"
#include "resource/RegistryKey.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"

#include <gmock/gmock.h>

#include <optional>

#include <cstdio>

namespace {

using ::testing::ElementsAre;

constexpr const char* kKey = "Software\\Vestmar Soft\\Talvenor\\ShortCutList\\";

class EmotionTextsTest : public tal::test::GameStateObjectTest {
protected:
    // The byte count is passed as given, so each caller decides whether a terminator is stored and
    // counted.
    void SetValue(RegistryKey& key, const char* name, const std::string& bytes) {
        ASSERT_TRUE(key.SetValue(name, tal::platform::REG_SZ, bytes.data(), uint32_t(bytes.size())));
    }
};

TEST_F(EmotionTextsTest, WithoutSavedTextsTheMessageTableServes) {
    state->BuildEmotionTexts();
    // Message 548 is not among the sources: slot 4 takes 549 and slot 9 takes 554, so a slot's
    // message is not simply 544 plus its number.
    EXPECT_THAT(state->m_pingAndEmotions.emotionKeys,
                ElementsAre(MsgStr(544), MsgStr(545), MsgStr(546), MsgStr(547), MsgStr(549), MsgStr(550),
                            MsgStr(551), MsgStr(552), MsgStr(553), MsgStr(554)));
    EXPECT_EQ(state->m_pingAndEmotions.emotionKeys[0], "/!");
}

TEST_F(EmotionTextsTest, SavedTextsReplaceSlotsUnlessEmptyTooLongOrTheDefault) {
    std::string file;
    // A line's position is its message number, so the file must run from 0 without gaps. The #
    // ends an entry and is not part of the text.
    for (int n = 0; n <= 554; ++n) file += n == 544 ? "/wow#\n" : n == 545 ? "/what#\n" : "m" + std::to_string(n) + "#\n";
    dir_.Write("data/msgStringTable.txt", file);
    LoadMsgStringTable(1);

    RegistryKey key;
    ASSERT_TRUE(key.Create(tal::platform::HKEY_LOCAL_MACHINE, kKey));
    SetValue(key, "0", std::string("/!\0", 3));           // the untranslated default
    SetValue(key, "1", std::string("/mine\0", 6));        // the player's own
    SetValue(key, "2", std::string("\0", 1));             // empty
    // Fifty letters and the terminator make 51 bytes, which is refused, while the 50 bytes of slot
    // 4 just fit.
    SetValue(key, "3", std::string(50, 'x') + '\0');      // beyond the 50-byte limit
    SetValue(key, "4", std::string(50, 'y'));             // exactly the limit, no terminator
    state->BuildEmotionTexts();

    const std::vector<std::string>& slots = state->m_pingAndEmotions.emotionKeys;
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_EQ(slots[0], "/wow");
    EXPECT_EQ(slots[1], "/mine");
    EXPECT_EQ(slots[2], "m546");
    EXPECT_EQ(slots[3], "m547");
    EXPECT_EQ(slots[4], std::string(50, 'y'));
    EXPECT_EQ(slots[5], "m550");

    std::remove("data/msgStringTable.txt");
    LoadMsgStringTable(0);
}

TEST_F(EmotionTextsTest, EmotionWordsAreAskedOfTheScripts) {
    dir_.Write("emo.lua",
               "calls = 0\n"
               "function ReqEmotionByMsgStr(word) calls = calls + 1\n"
               "  if word == '/hi' then return 3 end\n"
               "  if word == '/zero' then return 0 end\n"
               "  return -1 end\n");
    EXPECT_EQ(state->IsEmotionText("/hi"), 0);  // no Lua state yet
    state->m_luaMgr = std::make_unique<CLuaMgr>();
    state->m_luaMgr->Init();
    ASSERT_TRUE(state->m_luaMgr->LoadFile("emo", false, true));

    // The script knows only lower case, so "/HI there" shows that the word is lowered and cut at
    // the blank. Its answer 0 for "/zero" still means an emotion; -1 means none.
    const std::pair<const char*, int> cases[] = {
        {"/HI there", 1}, {"  /zero", 1}, {"/nope", 0}, {"hi", 0}, {"  ", 0}, {"", 0}, {"// /hi", 0},
        {"/hi//", 0}};  // a word written against "//" is dropped with the rest
    for (const auto& [text, answer] : cases) EXPECT_EQ(state->IsEmotionText(text), answer) << text;
    // Four texts reach the script: "/HI there", "  /zero", "/nope" and "hi". Blank, empty and
    // commented-out texts are answered without a call.
    EXPECT_EQ(state->m_luaMgr->GetGlobalNumber("calls"), 4);
}

}  // namespace
