/*
 * Checks that BuildJobNameTable fills a name table from the host's service type and the loaded
 * scripts, and that GetJobName then picks an entry by job and sex. The table has to be built after
 * the service type or script is set, while the sex is applied at lookup.
 */
#include "gamestate/LookTestSupport.h"
#include "script/MsgStr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::Cp949;
using tal::test::LookTest;

TEST_F(LookTest, JobNamesByServiceAndSex) {
    struct Case {
        int service, job, sex;
        const char* name;  // UTF-8
    } cases[] = {
        {1, 4046, 0, "Stormfist Girl"}, {0, 4046, 0, "풍권소녀"},      {1, 4046, 1, "Stormfist Boy"},
        {0, 4046, 1, "풍권소년"},       {1, 4050, 1, "Revenant"},      {1, 4050, 0, "Revenant"},
        {1, 23, 1, "Grand Initiate"},   {0, 4243, 1, "태양제"},        {1, 4243, 1, "Glubby"},
        {0, 4047, 1, "風拳"},           {1, 4047, 1, "Stormfist Master"}, {1, 2, 1, "Spellcaster"},
        {1, 4002, 1, "High Bladesman"}, {6, 4, 1, "Mender"},           {6, 14, 1, "Bulwark"},
        {19, 8, 1, "Mystic"},           {19, 14, 1, "Templar"},        {2, 4018, 1, "Umbral"},
        {7, 4020, 1, "Troubadour"},     {3, 4020, 1, "Jester"},        {1, 6017, 1, "여\\활용병"},
        {1, 6052, 1, "MER_EDDA"},       {1, 6047, 1, "Glubby"},        {1, 4113, 1, "Glubby"},
        {1, 32001, 1, ""},              {1, -5, 1, ""},                {1, 32000, 1, "Glubby"},
        {1, 4046, 5, "Stormfist Boy"},
    };
    // The rows share one state, so a rebuild must replace the former service's names: job 4046
    // goes from "Stormfist Girl" to the Korean name when the service changes from 1 to 0.
    for (const Case& c : cases) {
        host.serviceType = c.service;
        state->BuildJobNameTable();
        EXPECT_EQ(std::string(state->GetJobName(c.job, c.sex)), Cp949(c.name))
            << "service " << c.service << " job " << c.job << " sex " << c.sex;
    }
    // Indexes run from 0 to 32000, so job 32000 still gets the fallback "Glubby", while 32001 and
    // -5 lie outside and give an empty string.
    EXPECT_EQ(state->m_lookNames.jobNames.names.size(), 32001u);
}

TEST_F(LookTest, JobNamesFromScriptsAndMessages) {
    Script(R"(
        function ReqJobName(id) if id == 1002 or id == 45 or id == 31999 then return "class" .. id end error("none") end
    )");
    state->BuildJobNameTable();
    EXPECT_STREQ(state->GetJobName(1002, 0), "class1002");  // the female map is only for player jobs
    EXPECT_STREQ(state->GetJobName(45, 1), "class45");
    EXPECT_STREQ(state->GetJobName(31999, 1), "class31999");
    EXPECT_STREQ(state->GetJobName(1003, 1), "Glubby");
    // Sex 99 takes a message text for jobs 23 and 4240, but job 1 keeps its ordinary name.
    EXPECT_EQ(std::string(state->GetJobName(23, 99)), MsgStr(1682));
    EXPECT_EQ(std::string(state->GetJobName(4240, 99)), MsgStr(3571));
    EXPECT_STREQ(state->GetJobName(1, 99), "Bladesman");

    // Sex -1 means the player's own sex, so SetSex changes the answer without a rebuild.
    state->SetSex(0);
    EXPECT_STREQ(state->GetJobName(4046, -1), "Stormfist Girl");
    state->SetSex(1);
    EXPECT_STREQ(state->GetJobName(4046, -1), "Stormfist Boy");
}

TEST_F(LookTest, JobNamesSizeTheChosenLevelTables) {
    state->BuildJobNameTable();
    EXPECT_EQ(state->m_skillValues.guildSkillLevels.size(), 20u);
}

}  // namespace
