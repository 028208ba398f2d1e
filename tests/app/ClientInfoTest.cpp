#include "app/ClientInfo.h"
#include "resource/CFileMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadClientInfo, ReadfolderTurnsOnDataFolderFirst) {
    const std::pair<const char*, bool> cases[] = {
        {"<clientinfo><servicetype>korea</servicetype></clientinfo>", false},
        {"<clientinfo><readfolder/></clientinfo>", true},
        {"<clientinfo><a><b><readfolder></readfolder></b></a></clientinfo>", true},
        {"<clientinfo><readfolderx/></clientinfo>", false},
        {"<<<readfolder", false},
    };
    for (const auto& [xml, expected] : cases) {
        tal::test::TempDir dir(true);
        dir.Write("data/clientinfo.xml", xml);
        CFileMgr::GetInstance().SetDataFolderFirst(false);
        EXPECT_TRUE(LoadClientInfo());
        EXPECT_EQ(CFileMgr::GetInstance().DataFolderFirst(), expected) << xml;
    }
}

TEST(LoadClientInfo, MissingOrDeepDocuments) {
    tal::test::TempDir dir(true);
    EXPECT_FALSE(LoadClientInfo());
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    deep += "<readfolder/>";
    dir.Write("data/clientinfo.xml", deep);
    CFileMgr::GetInstance().SetDataFolderFirst(false);
    EXPECT_TRUE(LoadClientInfo());
}

}  // namespace
