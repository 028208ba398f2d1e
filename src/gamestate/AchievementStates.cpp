// The player's achievement states, the tracking window's pinned
// achievements and the title lists.
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GameStateShared.h"
#include "platform/LocalTime.h"
#include "script/CAchievementMgr.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kMaxTracked = 3;
constexpr int kTrackingWindow = 271;
constexpr int kTitleWindow = 10;
using tal::gamestate::kMsgRefresh;
constexpr int kMsgCannotAddMore = 2680;
constexpr uint32_t kCannotAddMoreColour = 0x64FFFF;  // red 255, green 255, blue 100
constexpr size_t kLineTextMax = 40;

// Type 0 is done from any progress above 0, type 1 when progress equals resource.first. Any other
// uiType gives an empty line that is not done.
TrackedAchievementLine MakeLine(const AchieveResource& resource, int32_t progress, int32_t uiType) {
    TrackedAchievementLine line;
    if (uiType == 0) {
        line.text = resource.text.size() <= kLineTextMax ? "- " + resource.text
                                                         : "- " + resource.text.substr(0, kLineTextMax) + "...";
        line.done = progress > 0 ? 1 : 0;
    } else if (uiType == 1) {
        const std::string count = "(" + std::to_string(progress) + "/" + std::to_string(resource.first) + ")";
        // The count takes its room from the text, so the numbers stay readable. A 38-byte text
        // with "(3/10)" makes 44, over the limit of 40, so 34 bytes of text are kept before the
        // dots. The dash, the space and the dots are not counted.
        if (resource.text.size() + count.size() <= kLineTextMax)
            line.text = "- " + resource.text + " " + count;
        else
            line.text =
                "- " + resource.text.substr(0, kLineTextMax - std::min(count.size(), kLineTextMax)) + "..." + count;
        line.done = progress == resource.first ? 1 : 0;
    }
    return line;
}

// Builds a snapshot: a later UpdateAchievementState does not reach it.
// UpdateTrackedAchievementLines renews the lines and the completed mark, but not the title.
TrackedAchievement MakeTracked(int32_t id, const AchieveState& state) {
    AchieveInfo info;
    CAchievementMgr::Get().GetAchieveInfo(info, id);
    TrackedAchievement tracked;
    tracked.completed = state.completed;
    tracked.id = id;
    tracked.title = info.firstText;
    for (size_t i = 0; i < info.resources.size(); ++i) {
        // The server reports ten progress values; a data file may list more
        // objective lines than that, and those read as not begun.
        const int32_t progress = i < state.progress.size() ? state.progress[i] : 0;
        tracked.lines.push_back(MakeLine(info.resources[i], progress, info.uiType));
    }
    return tracked;
}

}  // namespace

// Returns a copy. An id without a record gives a default state with known 0, and the lookup adds
// nothing to the map.
AchieveState CGameState::GetAchievementState(int32_t id) const {
    auto it = m_achievements.achievements.find(id);
    return it == m_achievements.achievements.end() ? AchieveState{} : it->second;
}

void CGameState::UpdateAchievementState(const AchieveStateUpdate& update) {
    // Only what the table defines can be shown: a server naming other ids
    // would otherwise grow the states without end.
    if (!CAchievementMgr::Get().HasRecord(update.id)) return;
    AchieveState& state = m_achievements.achievements[update.id];
    state.known = 1;
    state.completed = update.completed;
    state.progress = update.progress;
    state.completionTime = update.completionTime;
    state.rewardFlag = update.rewardFlag;

    tal::platform::LocalFields date;
    // A negative time is clamped to 0 for the date only; completionTime keeps the value as sent.
    // If the conversion fails, the date falls back to the default fields instead of keeping the
    // previous record's date.
    if (!tal::platform::ToLocalFields(std::max<int64_t>(update.completionTime, 0), date)) date = {};
    state.year = static_cast<uint16_t>(date.year);
    state.month = static_cast<uint16_t>(date.month);
    state.day = static_cast<uint16_t>(date.day);
}

bool CGameState::ToggleTrackedAchievement(int32_t id) {
    std::vector<TrackedAchievement>& tracked = m_achievements.tracked;
    auto pinned = std::find_if(tracked.begin(), tracked.end(), [&](const TrackedAchievement& t) { return t.id == id; });
    // An id the server has not reported yet gets an empty record here, so MakeTracked has a state
    // to read. The record stays even when the pin is refused below, and known is set to keep the
    // rule that every held record has 1.
    auto [state, inserted] = m_achievements.achievements.try_emplace(id);
    if (inserted) state->second.known = 1;

    // Unpinning is tested before the limit, so a full list can still be reduced.
    if (pinned != tracked.end()) {
        tracked.erase(pinned);
    } else if (tracked.size() >= kMaxTracked) {
        tal::ChatLine(MsgStr(kMsgCannotAddMore), kCannotAddMoreColour);
        // False here does not mean the list is empty: the three earlier pins stay as they were.
        return false;
    } else {
        tracked.push_back(MakeTracked(id, state->second));
    }

    // True means at least one achievement is still pinned. Removing the last one closes the window
    // and answers false.
    if (!tracked.empty()) return true;
    tal::GetGameStateHost().DeleteWindow(kTrackingWindow);
    return false;
}

void CGameState::UpdateTrackedAchievementLines(int32_t id) {
    std::vector<TrackedAchievement>& tracked = m_achievements.tracked;
    auto entry = std::find_if(tracked.begin(), tracked.end(), [&](const TrackedAchievement& t) { return t.id == id; });
    if (entry == tracked.end()) return;
    const AchieveState state = GetAchievementState(id);
    AchieveInfo info;
    CAchievementMgr::Get().GetAchieveInfo(info, id);
    entry->completed = state.completed;
    // MakeLine would return blank lines for other types, so their existing lines are kept. The
    // completed mark above is renewed for every type.
    if (info.uiType != 0 && info.uiType != 1) return;
    // An entry pinned before its definition changed gets a line per objective.
    if (entry->lines.size() < info.resources.size()) entry->lines.resize(info.resources.size());
    for (size_t i = 0; i < info.resources.size(); ++i) {
        const int32_t progress = i < state.progress.size() ? state.progress[i] : 0;
        entry->lines[i] = MakeLine(info.resources[i], progress, info.uiType);
    }
}

bool CGameState::IsTrackedAchievement(int32_t id) const {
    const std::vector<TrackedAchievement>& tracked = m_achievements.tracked;
    return std::any_of(tracked.begin(), tracked.end(), [&](const TrackedAchievement& t) { return t.id == id; });
}

bool CGameState::HasEntries() const { return !m_achievements.tracked.empty(); }

// Finds both in one pass and writes an output only when it has a value for it, so the caller must
// set both beforehand. With ids 1, 2 and 3 completed at 50, 80 and 60, id 2 displaces 1 into
// second, then 3 replaces 1 there, giving latest 2 and second 3. On equal times the lower id stays
// latest, as the map runs in id order.
void CGameState::GetTopTwoAchievements(int32_t& second, int32_t& latest) const {
    int64_t latestTime = -1;
    int64_t secondTime = -1;
    bool haveLatest = false;
    for (const auto& [id, state] : m_achievements.achievements) {
        if (!state.completed) continue;
        if (state.completionTime > latestTime) {
            // Without this test the first completed entry would move the caller's initial value of
            // latest into second.
            if (haveLatest) {
                second = latest;
                secondTime = latestTime;
            }
            latest = id;
            latestTime = state.completionTime;
            haveLatest = true;
        } else if (state.completionTime > secondTime) {
            second = id;
            secondTime = state.completionTime;
        }
    }
}

int32_t CGameState::AddTitle(int32_t achievementId) {
    const int32_t title = CAchievementMgr::Get().GetRewardTitle(achievementId);
    std::vector<int32_t>& titles = m_achievements.titles;
    // No reward title and a title already held both answer -1, leaving the list unsorted and the
    // window without a message.
    if (title == -1 || std::find(titles.begin(), titles.end(), title) != titles.end()) return -1;
    titles.push_back(title);

    // Each text is asked of the scripts once, not once per comparison.
    std::vector<std::pair<std::string, int32_t>> byText;
    byText.reserve(titles.size());
    for (int32_t t : titles) byText.emplace_back(GetTitleString(t), t);
    // Titles with equal texts keep their previous order, so the one just added comes after its
    // equals. A title whose script call fails has an empty text and sorts to the front.
    std::stable_sort(byText.begin(), byText.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < titles.size(); ++i) titles[i] = byText[i].second;

    tal::GetGameStateHost().SendWindowMsg(kTitleWindow, kMsgRefresh);
    return title;
}

void CGameState::AddNewTitle(int32_t titleId) {
    std::vector<int32_t>& titles = m_achievements.newTitles;
    if (std::find(titles.begin(), titles.end(), titleId) == titles.end()) titles.push_back(titleId);
}

std::string CGameState::GetTitleString(int32_t titleId) {
    std::string text;
    // A failed call may not leave partial text behind; callers get an empty string instead.
    if (!CallLuaFunction(GetLuaMgr(), "GetTitleString", "d>s", titleId, &text)) text.clear();
    return text;
}
