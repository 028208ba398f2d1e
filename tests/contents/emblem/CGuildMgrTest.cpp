#include "contents/emblem/CGuildMgr.h"

#include "resource/EmblemRecords.h"

#include <gtest/gtest.h>

namespace {

// The guild manager and the emblem reader share one set of broken names.
TEST(CGuildMgr, EmblemRecordsAreTheReadersOwn) {
    CGuildMgr& guilds = CGuildMgr::GetInstance();
    tal::EmblemRecords& records = tal::EmblemRecords::Get();
    guilds.AddBrokenEmblem("..\\_tmpemblem\\guild_3_1.ebm");
    EXPECT_TRUE(records.IsBad("guild_3_1.ebm"));
    records.MarkBad("guild_4_2.ebm");
    EXPECT_TRUE(guilds.IsBrokenEmblem("x\\guild_4_2.ebm"));
    EXPECT_FALSE(guilds.IsBrokenEmblem("guild_4_3.ebm"));

    EXPECT_EQ(records.emblemSize, static_cast<int32_t>(guilds.GetMaxEmblemSize()));
}

}  // namespace
