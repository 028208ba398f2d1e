// The practice server's party applications: cut and foreign packets are
// refused, a leader holds each applicant once and at most a desk's worth,
// and only an answer naming an application he holds is taken.
#include "PracticeRecruit.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_recruit_test {

using namespace tal::practice;

TEST(PracticeRecruitTest, CutOrForeignPacketsAreRefused) {
    // The second id has its top bit set, so a reader that lost the high byte or dropped bits on
    // the way would not give 0x80000009.
    const std::vector<uint8_t> apply{0xE6, 0x0A, 0x01, 0x02, 0x00, 0x00, 0x09, 0x00, 0x00, 0x80};
    const std::vector<uint8_t> answer{0xF8, 0x0A, 0x05, 0, 0, 0, 0x06, 0, 0, 0, 0x02};
    uint32_t a = 0, b = 0;
    bool accepted = false;
    ASSERT_TRUE(ReadPartyApplication(apply.data(), static_cast<int>(apply.size()), a, b));
    EXPECT_EQ(a, 0x0201u);
    EXPECT_EQ(b, 0x80000009u);
    ASSERT_TRUE(ReadJoinAnswer(answer.data(), static_cast<int>(answer.size()), a, b, accepted));
    EXPECT_EQ(a, 5u);
    EXPECT_EQ(b, 6u);
    EXPECT_TRUE(accepted) << "any non-zero answer accepts";
    // The buffer stays whole and only the stated length shrinks, so the reader has to go by the
    // length it is given.
    for (int length = 0; length < 10; ++length)
        EXPECT_FALSE(ReadPartyApplication(apply.data(), length, a, b)) << length;
    for (int length = 0; length < 11; ++length)
        EXPECT_FALSE(ReadJoinAnswer(answer.data(), length, a, b, accepted)) << length;
    // Each packet is handed to the other's reader; both the packet id and the length differ from
    // what that reader takes.
    EXPECT_FALSE(ReadPartyApplication(answer.data(), static_cast<int>(answer.size()), a, b));
    EXPECT_FALSE(ReadJoinAnswer(apply.data(), static_cast<int>(apply.size()), a, b, accepted));
    // The length is right for an application here, so it is the null pointer itself that must be
    // refused.
    EXPECT_FALSE(ReadPartyApplication(nullptr, 10, a, b));
}

TEST(PracticeRecruitTest, TheJoinRequestCarriesTheApplicant) {
    // The applicant is given account first and character second, but the packet carries the
    // character at offset 2 and the account at offset 6. The name fills 24 bytes from offset 10,
    // which makes 2 + 4 + 4 + 24 + 2 + 2 = 38.
    const std::vector<uint8_t> request = BuildJoinRequest({3001, 160001, "Quenna", 41, 4046});
    ASSERT_EQ(request.size(), 38u);
    EXPECT_EQ(request[0] | request[1] << 8, kPartyJoinRequest);
    // 160001 is 0x027101, so three bytes are needed to compare it.
    EXPECT_EQ(request[2] | request[3] << 8 | request[4] << 16, 160001);
    EXPECT_EQ(request[6] | request[7] << 8, 3001);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[10])), "Quenna");
    EXPECT_EQ(request[34] | request[35] << 8, 41);
    EXPECT_EQ(request[36] | request[37] << 8, 4046);
}

TEST(PracticeRecruitTest, ALeaderAnswersOnlyWhatHeHolds) {
    RecruitDesk desk;
    EXPECT_TRUE(desk.Add({3001, 160001, "Quenna", 41, 4046}));
    EXPECT_FALSE(desk.Add({3001, 160009, "Quenna", 41, 4046})) << "one application per account";
    Applicant taken;
    // Account and character must both match, and a miss must leave the application waiting, since
    // the right pair still takes it below.
    EXPECT_FALSE(desk.Take(3001, 160002, taken)) << "another character of the account";
    EXPECT_FALSE(desk.Take(3002, 160001, taken));
    ASSERT_TRUE(desk.Take(3001, 160001, taken));
    EXPECT_EQ(taken.name, "Quenna");
    EXPECT_FALSE(desk.Take(3001, 160001, taken)) << "an answer counts once";

    // The desk is empty again after the take above, so exactly kMaxWaiting applications fit, each
    // from an account of its own.
    for (uint32_t i = 0; i < RecruitDesk::kMaxWaiting; ++i) EXPECT_TRUE(desk.Add({5000 + i, 6000 + i, "Wayfarer", 1, 0}));
    EXPECT_FALSE(desk.Add({9000, 9000, "Latecomer", 1, 0}));
    EXPECT_EQ(desk.Waiting(), RecruitDesk::kMaxWaiting);
}

}  // namespace practice_recruit_test
