/*
 * Writes a chat ban log of two records, compares the text form byte for byte and loads the log
 * back into the game state. An empty log must leave no file of either kind.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"
#include "platform/Fs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The date packs the year above bit 16, the month above bit 8 and the day below, so the text shows
// 2026, 3 and 9. The time packs 7, 5 and 30 the same way.
ChatBanRecord Ban(uint32_t targetId, uint32_t banTime, const std::string& target) {
    ChatBanRecord r;
    r.targetId = targetId;
    r.targetSecondId = targetId + 1000;
    r.banTime = banTime;
    r.dateWord = 2026 << 16 | 3 << 8 | 9;
    r.timeWord = 7 << 16 | 5 << 8 | 30;
    tal::SetChatBanName(r.targetName, target);
    tal::SetChatBanName(r.giverName, "Mirelda");
    return r;
}

class ChatBanLogWriterTest : public tal::test::GameStateObjectTest {};

TEST_F(ChatBanLogWriterTest, BothLogsAreWrittenWhereTheClientReadsThem) {
    using namespace std::string_literals;
    state->m_chatBanLog.clear();
    state->WriteChatBanLog();  // nothing to write: no file
    EXPECT_FALSE(tal::platform::PathExists("ProhibitionLog.gd"));
    EXPECT_FALSE(tal::platform::PathExists("ProhibitionLog.txt"));

    // A working folder whose name begins with "data" is the client's folder
    // like any other.
    std::filesystem::create_directories("database/x");
    std::filesystem::current_path("database/x");
    // The largest unsigned ban time appears in the text as -1, since it is printed as a signed
    // number.
    state->m_chatBanLog = {Ban(55, 10, "Orla"), Ban(56, 4294967295u, "Tamsin")};
    state->WriteChatBanLog();
    // Each name is followed by a zero byte in the text. The s suffix keeps those bytes, where a
    // plain literal would end at the first one.
    EXPECT_EQ(dir_.Read("database/x/ProhibitionLog.txt"),
              "Orla\0 - Mirelda\0 - 55 - 1055 - "s +
                  "10\xBA\xD0\xC3\xA4\xB1\xDD\t2026\xB3\xE2 3\xBF\xF9 9\xC0\xCF\t7\xBD\xC3 5\xBA\xD0 30\xC3\xCA\r\n" +
                  "Tamsin\0 - Mirelda\0 - 56 - 1056 - "s +
                  "-1\xBA\xD0\xC3\xA4\xB1\xDD\t2026\xB3\xE2 3\xBF\xF9 9\xC0\xCF\t7\xBD\xC3 5\xBA\xD0 30\xC3\xCA\r\n");

    // The copy is taken before the list is cleared, so the loaded records have something to be
    // compared with.
    const ChatBanLog written = state->m_chatBanLog;
    state->m_chatBanLog.clear();
    EXPECT_TRUE(state->LoadProhibitionLog());
    ASSERT_EQ(state->m_chatBanLog.size(), 2u);
    EXPECT_EQ(state->m_chatBanLog[1].targetId, 56u);
    EXPECT_EQ(tal::ChatBanName(state->m_chatBanLog[1].targetName), "Tamsin");
    EXPECT_EQ(state->m_chatBanLog[0].timeWord, written[0].timeWord);
    // The working folder belongs to the whole process, so it is set back for what runs next.
    std::filesystem::current_path(dir_.Path());
}

}  // namespace
