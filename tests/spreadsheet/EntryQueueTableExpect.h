/*
 * Gives the table tests a way to see message boxes and one meaning of "equal" for records and
 * tables. While a BoxRecorder exists, its handler puts the boxes into a single static list, which
 * tests compare with the expected boxes defined here. ExpectTableHolds finds each expected record
 * by its id and leaves the comparison to ExpectSameRecord.
 */
#pragma once
// Boxes recorded instead of shown, and field-by-field comparison of
// entry-queue records, for the table tests.
#include "contents/entryqueue/EntryQueueInfo.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tal::test {

struct Box {
    std::string caption;
    std::string text;
    int type;
    bool operator==(const Box&) const = default;
};

// GoogleTest calls this to print a box when a comparison fails.
inline void PrintTo(const Box& b, std::ostream* os) { *os << "[" << b.caption << "] " << b.text << " type " << b.type; }

// Records every system message box while alive.
class BoxRecorder {
public:
    // The handler and the list are shared, so only one recorder may be alive at a time: a second
    // one would empty the list of the first and, when it ends, remove the handler for both.
    BoxRecorder() {
        Boxes().clear();
        platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int type) {
            Boxes().push_back({caption, text, type});
            // Answers at once as if OK had been pressed, so the code under test runs on without a
            // user.
            return static_cast<int>(platform::IDOK);
        });
    }
    ~BoxRecorder() { platform::SetMessageBoxHandler(nullptr); }
    static std::vector<Box>& Boxes() {
        static std::vector<Box> boxes;
        return boxes;
    }
};

inline const Box kXlsLoadFail{"Load Failed", "Data\\Table\\EntryQueue.xls Load Fail",
                              platform::MB_OK | platform::MB_ICONWARNING};
inline const Box kBexLoadFail{"Load Failed", "Data\\Table\\EntryQueue.bex", platform::MB_OK | platform::MB_ICONWARNING};

// Taking the array by reference keeps its size, so the bytes behind the terminator are part of the
// result and leftovers there count as a difference.
inline std::string Field(const char (&field)[EntryQueueInfo::kTextBytes]) {
    return std::string(field, sizeof field);
}

inline void ExpectSameRecord(const EntryQueueInfo& a, const EntryQueueInfo& b) {
    SCOPED_TRACE("record " + std::to_string(a.id));
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(Field(a.name), Field(b.name));
    EXPECT_EQ(Field(a.displayName), Field(b.displayName));
    EXPECT_EQ(a.teamSize, b.teamSize);
    EXPECT_EQ(a.opponentSize, b.opponentSize);
    EXPECT_EQ(a.extra1, b.extra1);
    EXPECT_EQ(a.extra2, b.extra2);
    EXPECT_EQ(a.extra3, b.extra3);
    EXPECT_EQ(a.extra4, b.extra4);
    EXPECT_EQ(a.levelRule, b.levelRule);
    EXPECT_EQ(a.baseLevel, b.baseLevel);
    EXPECT_EQ(a.baseLevelMax, b.baseLevelMax);
    EXPECT_EQ(Field(a.winReward), Field(b.winReward));
    EXPECT_EQ(Field(a.drawReward), Field(b.drawReward));
    EXPECT_EQ(Field(a.lossReward), Field(b.lossReward));
    EXPECT_EQ(Field(a.objective), Field(b.objective));
    EXPECT_EQ(Field(a.imageFile), Field(b.imageFile));
}

inline void ExpectTableHolds(const EntryQueueMap& table, const std::vector<EntryQueueInfo>& records) {
    // With equal sizes and distinct ids in records, finding each one below proves that the table
    // holds nothing else. A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(table.size(), records.size());
    for (const EntryQueueInfo& r : records) {
        auto it = table.find(static_cast<uint32_t>(r.id));
        ASSERT_NE(it, table.end()) << r.id;
        ExpectSameRecord(*it->second, r);
    }
}

}  // namespace tal::test
