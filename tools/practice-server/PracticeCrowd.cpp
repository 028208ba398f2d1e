/*
 * Puts three made-up neighbours around the speaker, each shown by a different form of appearance
 * packet. Crowd settles the version once through CrowdVersion, then looks up the packet kind for
 * each form and fills in one Appearance per neighbour. The reply goes to the speaker, and nothing
 * is stored: CrowdGid works the ids out again each time.
 */
#include "PracticeCrowd.h"

#include "SampleActors.h"
#include "network/AppearancePackets.h"

namespace tal::practice {
namespace {

constexpr const char* kCrowdNames[kCrowdSize] = {"Orrin Tallow", "Bexa Fernwhit", "Cadoc Mirebell"};
constexpr int kCrowdSpeed = 200;

}  // namespace

int CrowdVersion(const std::string& argument, bool olderForms) {
    if (argument.size() == 1 && argument[0] >= '1' && argument[0] <= '3') return argument[0] - '0';
    return olderForms ? kOlderAppearance : kNewestAppearance;
}

// Each account has a block of three ids, so i must stay below kCrowdSize: account 5 has the base
// plus 15, 16 and 17, and account 6 starts at 18.
uint32_t CrowdGid(uint32_t accountId, int i) { return kCrowdBase + accountId * kCrowdSize + static_cast<uint32_t>(i); }

ScenarioReply Crowd(ScenarioPlayer& player, ScenarioMemory&, const std::string& argument) {
    ScenarioReply reply;
    const int version = CrowdVersion(argument, player.olderForms);
    const tal::net::AppearForm forms[kCrowdSize] = {tal::net::AppearForm::kAppearing, tal::net::AppearForm::kStanding,
                                                    tal::net::AppearForm::kMoving};
    for (int i = 0; i < kCrowdSize; ++i) {
        const tal::net::AppearanceKind* kind = tal::net::FindAppearanceKind(forms[i], version);
        // A form without a packet in this version is left out; the others keep their ids and
        // places.
        if (!kind) continue;
        tal::net::Appearance a;
        a.id = kind->id;
        a.objectType = 0;  // characters
        a.gid = CrowdGid(player.accountId, i);
        a.charId = a.gid;
        a.speed = kCrowdSpeed;
        a.job = 0;
        a.sex = static_cast<uint8_t>(i % 2);
        a.lookWord1 = static_cast<int16_t>(1 + i);  // hair
        a.level = 10;
        // For a speaker at (50, 60) the three stand at x 47, 50 and 53 on y 63, and the third
        // one's walk ends at (53, 57).
        a.x = player.x - 3 + 3 * i;
        a.y = player.y + 3;
        a.direction = 4;
        a.move = {a.x, a.y, a.x, a.y - 6, 8, 8};
        a.name = kCrowdNames[i];
        reply.toPlayer.push_back(tal::net::BuildAppearance(a));
    }
    return reply;
}

}  // namespace tal::practice
