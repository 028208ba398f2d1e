#pragma once
// The sample achievements: ten in two categories, one of them made of
// links to three others, with the achievement window's pictures.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

inline constexpr int32_t kSampleAchMeadowEntry = 120001;  // done at the first map entry
inline constexpr int32_t kSampleAchTraveller = 120005;    // its lines open three others
inline constexpr int32_t kSampleAchFirstStrikes = 220001;  // counts strikes on the practice monsters
inline constexpr int32_t kSampleAchStrikesNeeded = 3;

struct SampleAchievement {
    int32_t id;
    int32_t main;
    int32_t sub;
    const char* title;
    const char* summary;
    const char* description;
    int32_t score;
    int32_t uiType;
    const char* icon;
    int32_t rewardItem;  // 0: none
    struct Line {
        const char* text;
        int32_t target;
        int32_t link;  // 0: none
    };
    std::vector<Line> lines;
};

const std::vector<SampleAchievement>& SampleAchievements();
// The rows of "System/Achievement_list.lub".
std::string SampleAchievementRows();
// The pictures of the achievement folder.
void AddSampleAchievementAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
