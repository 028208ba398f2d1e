/*
 * Holds the sample achievements as one read-only table, with named ids and counts for code that
 * has to refer to single rows. SampleAchievements builds the table on its first call and gives
 * each caller a reference to the same vector. The Lua rows are generated from that table, so a
 * changed row changes them too, while the pictures are listed separately and tie in through the
 * icon names.
 */
#pragma once
// The sample achievements: ten in two categories, one of them made of
// links to three others, with the achievement window's pictures.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The table spells this id out as 120001, both in its own row and in the traveller's first link,
// so the three must change together.
inline constexpr int32_t kSampleAchMeadowEntry = 120001;  // done at the first map entry
inline constexpr int32_t kSampleAchTraveller = 120005;    // its lines open three others
inline constexpr int32_t kSampleAchFirstStrikes = 220001;  // counts strikes on the practice monsters
// Used as the target of the First Strikes line, but that row's description says "three times" in
// words and has to be changed with it.
inline constexpr int32_t kSampleAchStrikesNeeded = 3;

// The table fills these fields by position. Neighbours such as main and sub, or score and uiType,
// share a type, so swapped values still compile.
struct SampleAchievement {
    int32_t id;
    int32_t main;
    int32_t sub;
    // The text pointers are not owned; they point at string literals, which last as long as the
    // program.
    const char* title;
    const char* summary;
    const char* description;
    int32_t score;
    // The table uses 1 where a line's target is above 1, such as 5 bramblehops, and 0 where the
    // targets are 1.
    int32_t uiType;
    // Base name of the picture: "road" belongs to icon_road.bmp.
    const char* icon;
    int32_t rewardItem;  // 0: none
    struct Line {
        const char* text;
        int32_t target;
        // Otherwise the id of another row in the table.
        int32_t link;  // 0: none
    };
    std::vector<Line> lines;
};

inline constexpr int32_t kSampleAchTonic = 11701;
inline constexpr int32_t kSampleAchFrostCap = 2205;

// In the header: the practice server reads it without the sample data library.
inline const std::vector<SampleAchievement>& SampleAchievements() {
    // A local static is built once, even when several threads make the first call together, and
    // the reference stays valid until the program ends.
    static const std::vector<SampleAchievement> table = {
        {120001, 1, 0, "Into the Meadow", "Set foot in the Practice Meadow.",
         "Every road starts somewhere: walk into the Practice Meadow.", 10, 0, "road", kSampleAchTonic,
         {{"Enter the Practice Meadow", 1, 0}}},
        {120002, 1, 0, "Guest of the Lantern", "Greet the keeper of the lantern.",
         "The keeper of the lantern likes a visitor who says hello.", 10, 0, "lantern", 0,
         {{"Speak with the lantern keeper", 1, 0}}},
        {120003, 1, 0, "Watchtower Climb", "Reach the old watchtower.",
         "From the old watchtower the whole meadow can be seen.", 15, 0, "tower", 0,
         {{"Stand at the old watchtower", 1, 0}}},
        {120004, 1, 0, "Marsh Wader", "Cross the reed marsh twice.",
         "Boots get wet, but the far bank is worth it.", 15, 1, "marsh", 0, {{"Marsh crossings", 2, 0}}},
        {kSampleAchTraveller, 1, 0, "Seasoned Traveller", "Finish the first roads of the meadow.",
         "Each line below opens the achievement it asks for.", 30, 0, "compass", kSampleAchFrostCap,
         {{"Into the Meadow", 1, 120001}, {"Guest of the Lantern", 1, 120002}, {"Watchtower Climb", 1, 120003}}},
        {kSampleAchFirstStrikes, 2, 0, "First Strikes", "Strike the meadow's creatures.",
         "Strike any practice monster three times.", 10, 1, "blade", kSampleAchTonic,
         {{"Strikes on practice monsters", kSampleAchStrikesNeeded, 0}}},
        {220002, 2, 0, "Bramblehop Tamer", "Strike bramblehops.", "The bramblehops hop away, but not far.", 10, 1,
         "hop", 0, {{"Bramblehops struck", 5, 0}}},
        {220003, 2, 0, "Mossback Patience", "Wear down a mossback.", "A mossback's shell is thick and slow to crack.",
         15, 1, "shell", 0, {{"Strikes on a mossback", 10, 0}}},
        {220004, 2, 0, "Thistlewing Chase", "Catch up with a thistlewing.", "Thistlewings never land for long.", 15,
         0, "wing", 0, {{"Strike a thistlewing", 1, 0}}},
        {220005, 2, 0, "Meadow Champion", "Master the meadow's creatures.",
         "The meadow remembers those who stay.", 25, 0, "crown", kSampleAchFrostCap,
         {{"First Strikes", 1, kSampleAchFirstStrikes}, {"Meadow creatures met", 1, 0}}},
    };
    return table;
}
// The rows of "System/Achievement_list.lub".
std::string SampleAchievementRows();
// The pictures of the achievement folder.
void AddSampleAchievementAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
