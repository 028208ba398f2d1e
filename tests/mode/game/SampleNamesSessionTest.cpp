// The sample data against what the practice server sends: each of the
// server's chat words said once (the words its packet table names), then
// every window made and drawn; every item, map and monster class the client
// was sent and had to name is in the sample's tables, every picture it
// looked for is in the pack, no window shows a red block, and the queues
// and monsters read as names.
#include "SampleFilesFixture.h"
#include "PracticeEntryQueue.h"
#include "PracticeSentIds.h"
#include "SampleActors.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "foundation/MissingNames.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/UIMonsterInfoWnd.h"
#include "ui/windows/progress_events_options/events/UIMacroDetectorWnd.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sample_files_test {
namespace {

// The words the server's table names ("!vault 1", "!aim N"), each once, with
// its placeholders filled. Those that leave the map or wait for the player
// in a modal box are left out: the map change has a test of its own.
std::vector<std::string> PracticeWords() {
    const std::set<std::string> leftOut = {"!warp", "!hop", "!hop warp", "!buyshop", "!chance"};
    std::set<std::string> seen;
    std::vector<std::string> words;
    for (const tal::practice::SentIdRow& row : tal::practice::SentIdTable()) {
        const std::string how = row.how;
        for (size_t at = how.find("\"!"); at != std::string::npos; at = how.find("\"!", at + 1)) {
            const size_t end = how.find('"', at + 1);
            if (end == std::string::npos) break;
            std::string word = how.substr(at + 1, end - at - 1);
            if (leftOut.count(word) || !seen.insert(word).second) continue;
            for (const auto& [mark, value] : {std::pair{" N", " 1"}, {" NAME", " Ressa Vale"}, {" TEXT", " hello"}})
                if (const size_t n = std::strlen(mark); word.size() > n && word.compare(word.size() - n, n, mark) == 0)
                    word = word.substr(0, word.size() - n) + value;
            words.push_back(word);
        }
    }
    return words;
}

std::vector<std::string> MissingNameLines(const tal::test::NoticeCapture& capture) {
    std::vector<std::string> lines;
    for (const std::string& line : capture.log)
        if (line.rfind(tal::kMissingNamePrefix, 0) == 0) lines.push_back(line);
    return lines;
}

TEST_F(SampleFiles, EveryIdThePracticeServerSendsIsNamedInTheSample) {
    tal::ForgetMissingNames();
    tal::test::NoticeCapture capture;
    f.server.SetHermit(true);
    std::unique_ptr<CGameMode> game = EnterForWindows();
    ASSERT_TRUE(game);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const std::vector<std::string> words = PracticeWords();
    ASSERT_GT(words.size(), 100u);
    for (const std::string& word : words) {
        Say(*game, word.c_str());
        WindowFrames(*game, 6);
        ASSERT_EQ(game->m_isRunning, 1) << word;
        // What the probe names it by reads as a name, not a file's stem.
        if (word == "!probe") {
            auto* probe = dynamic_cast<UIMonsterInfoWnd*>(windows.GetWindow(UIMonsterInfoWnd::kWindowId));
            ASSERT_NE(probe, nullptr);
            const std::string name = probe->FullName();
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        }
    }
    // Every window, drawn with what the words left in the game state; none
    // shows a red block.
    std::vector<std::string> red;
    for (int id = 0; id < UIWindowMgr::kWindowIdCount; ++id) {
        if (!UIWindowMgr::HasWindowClass(id)) continue;
        const bool open = windows.GetWindow(id) != nullptr;
        UIWindow* window = open ? windows.GetWindow(id) : windows.MakeWindow(id);
        if (!window) continue;
        window->SetShow(1);
        WindowFrames(*game, 2);
        // The macro check's countdown bar is red by design.
        if (id != UIMacroDetectorWnd::kWindowId) CollectRedBlocks(*window, red);
        if (!open) windows.DeleteWindow(id);
    }
    game->Exit();
    EXPECT_TRUE(MissingNameLines(capture).empty()) << Joined(MissingNameLines(capture));
    EXPECT_TRUE(FailedLoads(capture).empty()) << Joined(FailedLoads(capture));
    EXPECT_TRUE(red.empty()) << Joined(red);
}

// The queue names the server's notices carry are the sample list's names,
// and read as the queues' display names (the stand-by window shows them).
TEST_F(SampleFiles, TheServersQueueNamesAreTheSampleQueuesNames) {
    tal::InstallEntryQueueMgr();  // as the client's start installs it
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    const bool made = CEntryQueueMgr::CreateInstance();
    std::set<std::string> listed;
    for (const auto& [id, queue] : CEntryQueueMgr::GetMap()) {
        ASSERT_NE(queue, nullptr);
        EXPECT_STREQ(queue->name, queue->displayName) << id;
        listed.insert(queue->name);
    }
    EXPECT_FALSE(listed.empty());
    for (const char* name : tal::practice::kPracticeQueueNames) EXPECT_TRUE(listed.count(name)) << name;
    if (made) CEntryQueueMgr::DestroyInstance();
}

}  // namespace
}  // namespace sample_files_test
