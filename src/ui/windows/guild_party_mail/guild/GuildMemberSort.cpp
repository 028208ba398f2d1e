#include "ui/windows/guild_party_mail/guild/GuildMemberSort.h"

#include "app/CMode.h"
#include "platform/CodePage.h"

#include <utility>

namespace tal::ui {
namespace {

constexpr size_t kGuildSortKeyUnits = 260;
// Names are few; the cache only guards against a roster that keeps renaming.
constexpr size_t kGuildSortKeyCacheLimit = 4096;

}  // namespace

std::u16string GuildSortKey(const std::string& text) {
    std::u16string key = tal::platform::ToUtf16(ServiceCodePage(), text);
    if (key.size() > kGuildSortKeyUnits) key.resize(kGuildSortKeyUnits);
    return key;
}

GuildMemberSort::GuildMemberSort(JobNameFn jobName, ShownNameFn shownName)
    : jobName_(std::move(jobName)), shownName_(std::move(shownName)) {}

const std::u16string& GuildMemberSort::NameKey(const std::string& name) {
    auto it = nameKeys_.find(name);
    if (it != nameKeys_.end()) return it->second;
    if (nameKeys_.size() >= kGuildSortKeyCacheLimit) nameKeys_.clear();
    ++conversions_;
    return nameKeys_.emplace(name, GuildSortKey(name)).first->second;
}

const std::u16string& GuildMemberSort::JobKey(int32_t job) {
    auto it = jobKeys_.find(job);
    if (it != jobKeys_.end()) return it->second;
    ++conversions_;
    return jobKeys_.emplace(job, GuildSortKey(jobName_ ? jobName_(job) : std::string())).first->second;
}

void GuildMemberSort::OnlineFirst(std::vector<GuildMemberInfo>& members) {
    Merge(members, [](const GuildMemberInfo& r, const GuildMemberInfo& l) { return r.online != 0 && l.online == 0; });
}

void GuildMemberSort::ByColumn(std::vector<GuildMemberInfo>& members, int column, int direction) {
    const bool down = direction == 2;
    auto numeric = [&](auto key) {
        Merge(members, [&](const GuildMemberInfo& r, const GuildMemberInfo& l) {
            return down ? key(r) > key(l) : key(r) < key(l);
        });
    };
    // Descending text puts a member first when its key is not smaller, so
    // equal names come out turned round.
    auto text = [&](auto key) {
        Merge(members, [&](const GuildMemberInfo& r, const GuildMemberInfo& l) {
            return down ? !(key(r) < key(l)) : key(r) < key(l);
        });
    };
    switch (static_cast<GuildSortColumn>(column)) {
    // By the names the rows show: a compact roster leaves the stored names
    // empty until the name cache fills them in.
    case GuildSortColumn::kName:
        text([&](const GuildMemberInfo& m) -> const std::u16string& { return NameKey(shownName_ ? shownName_(m) : m.name); });
        break;
    case GuildSortColumn::kPosition: numeric([](const GuildMemberInfo& m) { return m.positionId; }); break;
    case GuildSortColumn::kJob: text([&](const GuildMemberInfo& m) -> const std::u16string& { return JobKey(m.job); }); break;
    case GuildSortColumn::kLevel: numeric([](const GuildMemberInfo& m) { return m.level; }); break;
    case GuildSortColumn::kShare: numeric([](const GuildMemberInfo& m) { return m.share; }); break;
    case GuildSortColumn::kContribution: numeric([](const GuildMemberInfo& m) { return m.tributeExp; }); break;
    }
}

}  // namespace tal::ui
