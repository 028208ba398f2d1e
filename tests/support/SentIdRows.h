#pragma once
// The practice server's table of sent ids held against what a session made
// it send: every row that names the scenario a test played must have gone out.
#include "PracticeSentIds.h"
#include "PracticeServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace tal::test {

inline void ExpectTableRowsSent(const tal::practice::PracticeServer& server, const char* how) {
    int rows = 0;
    for (const tal::practice::SentIdRow& row : tal::practice::SentIdTable()) {
        if (!row.sent || std::strcmp(row.how, how) != 0) continue;
        ++rows;
        char id[8];
        std::snprintf(id, sizeof id, "0x%04X", row.id);
        EXPECT_TRUE(server.HasSent(row.id)) << how << ": " << id << " was not sent";
    }
    EXPECT_GT(rows, 0) << "no row of the table says: " << how;
}

}  // namespace tal::test
