// The practice server's account-limited tool: the answers to searches, adds
// and deletes, the entries it refuses, and requests cut short or too long.
#include "PracticeLimitedTool.h"
#include "foundation/ByteWriter.h"
#include "ui/windows/progress_events_options/utility/AccountToolForm.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_limited_tool_test {

using Bytes = std::vector<uint8_t>;
using tal::practice::PracticeLimitedTool;

std::vector<Bytes> Ask(PracticeLimitedTool& tool, const Bytes& packet) { return tool.Handle(packet.data(), packet.size()); }

TEST(PracticeLimitedToolTest, AnswersAndRefusesAsTheServer) {
    PracticeLimitedTool tool;
    // A search takes the whole name: the full one gives result 0 and the item id, 0x0F, 0x32 being
    // 0x320F or 12815, while Lantern alone gives result 1 and no id.
    EXPECT_EQ(Ask(tool, *tal::tool::BuildSearchRequest("Lantern Shard")),
              (std::vector<Bytes>{{0x54, 0x0B, 0, 0, 0x0F, 0x32, 0, 0}}));
    EXPECT_EQ(Ask(tool, *tal::tool::BuildSearchRequest("Lantern")), (std::vector<Bytes>{{0x54, 0x0B, 1, 0, 0, 0, 0, 0}}));

    // The rows run in order against one tool. The second repeats the first and gets 3 only because
    // that entry was kept, and the other refusals share the result 1.
    const struct {
        uint32_t item;
        int32_t count;
        int64_t start, end;
        uint8_t kind;
        const char* why;
    } adds[] = {
        {12815, 2, 1000, 2000, 0, "kept"},
        {12815, 2, 1000, 2000, 3, "one entry an item"},
        {12812, 0, 1000, 2000, 1, "no count"},
        {12812, 2, 2000, 2000, 1, "ends as it starts"},
        {4242, 2, 1000, 2000, 1, "no such item"},
    };
    for (const auto& a : adds)
        EXPECT_EQ(Ask(tool, tal::tool::BuildAddRequest(a.item, a.count, a.start, a.end)),
                  (std::vector<Bytes>{{0x49, 0x0B, a.kind, 0}}))
            << a.why;
    // Of the five adds only the first was kept. The deletes below rely on it: the first one
    // removes the entry, and the second finds nothing and answers 1.
    EXPECT_EQ(tool.entries.size(), 1u);
    EXPECT_EQ(Ask(tool, tal::tool::BuildDeleteRequest(12815)), (std::vector<Bytes>{{0x4B, 0x0B, 0, 0}}));
    EXPECT_EQ(Ask(tool, tal::tool::BuildDeleteRequest(12815)), (std::vector<Bytes>{{0x4B, 0x0B, 1, 0}}));
    EXPECT_EQ(Ask(tool, {0x51, 0x0B}), (std::vector<Bytes>{{0x52, 0x0B}}));
}

TEST(PracticeLimitedToolTest, DamagedRequestsGetNoAnswer) {
    const Bytes search = *tal::tool::BuildSearchRequest("Lantern Shard");
    const Bytes add = tal::tool::BuildAddRequest(12815, 2, 1000, 2000);
    const Bytes del = tal::tool::BuildDeleteRequest(12815);
    for (const Bytes& whole : {search, add, del}) {
        // Every shorter length is tried, from nothing at all to one byte missing. Each gets its
        // own tool, so an entry made by one cut could not hide behind another.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            PracticeLimitedTool tool;
            EXPECT_TRUE(Ask(tool, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut))).empty())
                << whole[0] << " cut at " << cut;
            EXPECT_TRUE(tool.entries.empty());
        }
        Bytes longer = whole;
        // The length must match exactly: an extra byte at the end voids a request that is
        // otherwise whole.
        longer.push_back(0);
        PracticeLimitedTool tool;
        EXPECT_TRUE(Ask(tool, longer).empty()) << "one byte too many";
    }
    PracticeLimitedTool tool;
    EXPECT_TRUE(Ask(tool, {0x99, 0x09, 1, 2}).empty()) << "not the tool's";
}

}  // namespace practice_limited_tool_test
