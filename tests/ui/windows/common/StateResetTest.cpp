// The test programs' main puts process-wide state back after each test and
// each suite: the resets of every library a program links are linked in, and
// bring back what a fresh process has.
#include "gamestate/CGameState.h"
#include "network/CReplayFileList.h"
#include "platform/Registry.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "support/ProcessFolders.h"
#include "support/StateReset.h"
#include "support/TempDir.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

namespace pf = tal::platform;

TEST(StateReset, AfterATestSettingsReplayNameJobNamesAndWindowClassesAreAsAtStart) {
    constexpr int kId = 7;
    ASSERT_FALSE(UIWindowMgr::HasWindowClass(kId));
    UIWindowMgr::RegisterWindowClass(kId, [] { return new UIFrameWnd; });
    CReplayFileList& files = CReplayFileList::GetInstance();
    files.useName = true;
    ASSERT_NE(files.SetName("hunt at dawn"), nullptr);
    GetGameState().m_lookNames.jobNames.names.assign(3, "Ferrant");
    // A setting saved without a folder of the test's own, then a folder of its own.
    pf::RegKey key = 0;
    ASSERT_TRUE(pf::CreateRegistryKey(pf::HKEY_CURRENT_USER, "Software\\Ashfold", key));
    const uint32_t value = 5;
    ASSERT_TRUE(pf::SetRegistryValue(key, "left", pf::REG_DWORD, &value, sizeof value));
    pf::CloseRegistryKey(key);
    tal::test::TempDir settings;
    ::setenv("XDG_CONFIG_HOME", settings.Path().c_str(), 1);

    tal::test::ResetAfterTest();

    EXPECT_FALSE(UIWindowMgr::HasWindowClass(kId));
    EXPECT_EQ(files.GetRequestedName(), "");
    EXPECT_TRUE(GetGameState().m_lookNames.jobNames.names.empty());
    EXPECT_STREQ(std::getenv("XDG_CONFIG_HOME"), tal::test::ProcessConfigHome().c_str());
    EXPECT_FALSE(pf::OpenRegistryKey(pf::HKEY_CURRENT_USER, "Software\\Ashfold", key));
}

TEST(StateReset, AfterASuiteMessageTextsAndItemTablesAreAsAtStart) {
    int unwritten = 0;  // a number the build has no text of its own for
    while (std::strcmp(GetMsgStringEntry(unwritten), "NO MSG") != 0) ++unwritten;
    int builtIn = 0;  // one it has, which takes the charset tag
    while (std::strcmp(GetMsgStringEntry(builtIn), "NO MSG") == 0 || GetMsgStringEntry(builtIn)[0] == '/') ++builtIn;
    const std::string builtInText = GetMsgStringEntry(builtIn);
    {
        tal::test::TempDir dir(true);
        std::string table;
        for (int n = 0; n < kMsgStringCount; ++n) table += "m" + std::to_string(n) + "#\r\n";
        dir.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable(0);
    }
    ASSERT_EQ(MsgStr(unwritten), "m" + std::to_string(unwritten));
    SetMsgCharsetTagSource([] { return std::string("^tag"); });
    ASSERT_EQ(MsgStr(builtIn), "^tag" + builtInText);
    ItemTables().items[1201].identifiedName = "Knife";

    tal::test::ResetAfterSuite();

    EXPECT_EQ(MsgStr(unwritten), "NO MSG");
    EXPECT_EQ(MsgStr(builtIn), builtInText) << "no charset tag";
    EXPECT_TRUE(ItemTables().items.empty());
}

}  // namespace
