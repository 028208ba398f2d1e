// The log of names a data table lacks: each once, under one prefix, and no
// more than a bound of them however many ids a server sends.
#include "foundation/Log.h"
#include "foundation/MissingNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filled by the log sink and emptied before each test. It is global because the sink captures
// nothing.
std::vector<std::string> g_lines;

class MissingNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        // The names already logged outlive a test, so one reported earlier would otherwise stay
        // silent here.
        tal::ForgetMissingNames();
        tal::SetLogSink([](const std::string& line) { g_lines.push_back(line); });
    }
    void TearDown() override {
        tal::SetLogSink(nullptr);
        tal::ForgetMissingNames();
    }
};

TEST_F(MissingNamesTest, EachMissingNameIsLoggedOnce) {
    tal::LogMissingName("the item table", "item 7");
    tal::LogMissingName("the item table", "item 7");
    // The table is part of what makes a name new: item 7 is logged again for the map table.
    tal::LogMissingName("the map table", "item 7");
    tal::LogMissingName("the item table", "item 8");
    EXPECT_EQ(g_lines, (std::vector<std::string>{"names: the item table has no item 7",
                                                 "names: the map table has no item 7",
                                                 "names: the item table has no item 8"}));
    tal::ForgetMissingNames();
    tal::LogMissingName("the item table", "item 7");
    EXPECT_EQ(g_lines.size(), 4u) << "logged again after a fresh start";
}

TEST_F(MissingNamesTest, AFloodOfIdsLogsABoundedNumber) {
    // All 100,000 names differ, so the once-only rule alone would let every one through; it is the
    // bound that keeps the count at 1000 or below.
    for (int id = 0; id < 100000; ++id) tal::LogMissingName("the item table", "item " + std::to_string(id));
    EXPECT_GT(g_lines.size(), 100u);
    EXPECT_LE(g_lines.size(), 1000u);
}

}  // namespace
