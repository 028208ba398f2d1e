#pragma once
// The member list's order: a stable merge of the list by one column, the
// online members lifted above the others, and the wide-text keys of names and
// job names kept between sorts so that a frame that changes nothing costs
// only a check.
#include "gamestate/GuildRoster.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tal::ui {

enum class GuildSortColumn { kName = 0, kPosition, kJob, kLevel, kShare, kContribution };

// 1 ascending, 2 descending.
struct GuildSortState {
    int column = -1;
    int direction = 0;
};

class GuildMemberSort {
public:
    using JobNameFn = std::function<std::string(int32_t job)>;
    using ShownNameFn = std::function<std::string(const GuildMemberInfo& member)>;
    // shownName: the name a row shows (the roster's own name when not given).
    explicit GuildMemberSort(JobNameFn jobName = {}, ShownNameFn shownName = {});

    // Sorts by the column in the direction. Ascending keeps equal keys in
    // their order; descending keeps them for numbers and turns them round for
    // the two text columns.
    void ByColumn(std::vector<GuildMemberInfo>& members, int column, int direction);
    // Online members first, each group keeping its order.
    static void OnlineFirst(std::vector<GuildMemberInfo>& members);
    // The merge used for both: takeRight(r, l) puts r before l.
    template <typename TakeRight>
    static void Merge(std::vector<GuildMemberInfo>& members, TakeRight takeRight) {
        const size_t n = members.size();
        if (n < 2) return;
        std::vector<GuildMemberInfo> buffer(n);
        for (size_t width = 1; width < n; width *= 2) {
            for (size_t lo = 0; lo < n; lo += 2 * width) {
                const size_t mid = lo + width < n ? lo + width : n;
                const size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
                size_t l = lo, r = mid, out = lo;
                while (l < mid && r < hi)
                    buffer[out++] = std::move(takeRight(members[r], members[l]) ? members[r++] : members[l++]);
                while (l < mid) buffer[out++] = std::move(members[l++]);
                while (r < hi) buffer[out++] = std::move(members[r++]);
            }
            members.swap(buffer);
        }
    }

    const std::u16string& NameKey(const std::string& name);
    const std::u16string& JobKey(int32_t job);
    size_t ConversionCount() const { return conversions_; }

private:
    JobNameFn jobName_;
    ShownNameFn shownName_;
    std::unordered_map<std::string, std::u16string> nameKeys_;
    std::unordered_map<int32_t, std::u16string> jobKeys_;
    size_t conversions_ = 0;
};

// The wide form the names are compared in: the service's code page to
// UTF-16, at most 260 units.
std::u16string GuildSortKey(const std::string& text);

}  // namespace tal::ui
