/*
 * Checks that the guild manager and the emblem records work on one set of data, by writing through
 * either side and reading through the other.
 */
#include "contents/CGuildMgr.h"

#include "resource/EmblemRecords.h"

#include <gtest/gtest.h>

namespace {

// The guild manager and the emblem reader share one set of records.
TEST(CGuildMgr, EmblemRecordsAreTheReadersOwn) {
    CGuildMgr& guilds = CGuildMgr::GetInstance();
    tal::EmblemRecords& records = tal::EmblemRecords::Get();
    guilds.MarkBadEmblem("..\\_tmpemblem\\guild_3_1.ebm");
    EXPECT_TRUE(records.IsBad("guild_3_1.ebm"));
    records.MarkBad("guild_4_2.ebm");
    EXPECT_TRUE(guilds.IsBadEmblem("x\\guild_4_2.ebm"));
    EXPECT_FALSE(guilds.IsBadEmblem("guild_4_3.ebm"));

    EXPECT_EQ(guilds.emblemSize, 51200);
    guilds.emblemSize = 40960;
    EXPECT_EQ(records.emblemSize, 40960);
    // The records outlive this test, so the size is put back.
    guilds.emblemSize = 51200;
}

}  // namespace
