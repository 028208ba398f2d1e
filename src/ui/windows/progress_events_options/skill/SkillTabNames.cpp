/*
 * Finds the names of the three skill tabs for a job. A job number is first reduced to the one that
 * stands for its line, and that number is then given to the skill-tree script, which answers with
 * the names.
 */
#include "ui/windows/progress_events_options/skill/SkillTabNames.h"

#include "script/LuaCall.h"

#include <initializer_list>

namespace tal::skilltree {

namespace {

// An initializer_list does not own its numbers; they last as long as kJobLines because the table
// is initialised in place.
struct JobLine {
    int jobClass;
    std::initializer_list<int> jobs;
};

const JobLine kJobLines[] = {
    {0, {0, 4001, 4023}},
    {1, {1, 4002, 4024}},
    {2, {2, 4003, 4025}},
    {3, {3, 4004, 4026}},
    {4, {4, 4005, 4027}},
    {5, {5, 4006, 4028}},
    {6, {6, 4007, 4029}},
    {7, {7, 4008, 4030, 4054, 4060, 4096}},
    {8, {8, 4009, 4031, 4057, 4063, 4099}},
    {9, {9, 4010, 4032, 4055, 4061, 4097}},
    {10, {10, 4011, 4033, 4058, 4064, 4100}},
    {11, {11, 4012, 4034, 4056, 4062, 4098}},
    {12, {12, 4013, 4035, 4059, 4065, 4101}},
    {14, {14, 4015, 4037, 4066, 4073, 4102}},
    {15, {15, 4016, 4038, 4070, 4077, 4106}},
    {16, {16, 4017, 4039, 4067, 4074, 4103}},
    {17, {17, 4018, 4040, 4072, 4079, 4108}},
    {18, {18, 4019, 4041, 4071, 4078, 4107}},
    {19, {19, 4020, 4042, 4068, 4075, 4104}},
    {20, {20, 4021, 4043, 4069, 4076, 4105}},
    {23, {23, 4045, 4190, 4191}},
    {24, {24, 4215, 4228, 4229}},
    {25, {25, 4211, 4212, 4222, 4223, 4224}},
    {4046, {4046, 4225}},
    {4047, {4047, 4226, 4239, 4241}},
    {4049, {4049, 4227, 4240, 4242}},
};

}  // namespace

// Job 4060 is found in the row of 7 and gives 7. A job that is in no row, such as 13, stands for
// itself.
int JobClassForTabNames(int baseJob) {
    for (const JobLine& line : kJobLines)
        for (int job : line.jobs)
            if (job == baseJob) return line.jobClass;
    return baseJob;
}

TabNames GetTabNames(CLuaMgr* lua, int jobClass) {
    TabNames names;
    // One integer goes in and three strings come out. On failure the names are reset together, so
    // a half-filled answer is not returned.
    if (!CallLuaFunction(lua, "JobSkillTab_GetTabName", "d>sss", jobClass, &names[0], &names[1], &names[2]))
        names = {};
    return names;
}

}  // namespace tal::skilltree
