// Player flags and small operations of the game state: the keyed-value
// flush, the auto-feeding switches, job tables and level limits, target and
// adoption tests, the ranking display, names a text waits for, and the flags
// a replay start resets.
#include "foundation/ByteWriter.h"
#include "foundation/CShowRankingScheduler.h"
#include "foundation/CTimeScheduler.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "platform/Clock.h"
#include "script/LuaCall.h"
#include "script/MsgStr.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr uint16_t kFlushPacket = 0x0B11;
constexpr uint16_t kFlushValue = 2036;
constexpr int kPendingNoticeKey = 2;
constexpr uint16_t kConfigPacket = 0x02D8;
constexpr int32_t kPetFeedConfig = 2;
constexpr int32_t kHomunFeedConfig = 3;
constexpr uint32_t kFeedLineColour = 0x64FFFF;
constexpr uint32_t kReactionCooldownMs = 5000;
constexpr int kChatWindow = 1;
constexpr int kNameResolvedMessage = 154;

// Variant -> base job, sorted by variant.
constexpr std::pair<int, int> kBaseJobs[] = {
    {13, 7},      {21, 14},     {4014, 4008}, {4022, 4015}, {4036, 4030}, {4044, 4037}, {4080, 4054}, {4081, 4060},
    {4082, 4066}, {4083, 4073}, {4084, 4056}, {4085, 4062}, {4086, 4058}, {4087, 4064}, {4088, 4054}, {4089, 4060},
    {4090, 4054}, {4091, 4060}, {4092, 4054}, {4093, 4060}, {4094, 4054}, {4095, 4060}, {4109, 4096}, {4110, 4102},
    {4111, 4098}, {4112, 4100}, {4114, 25},   {4115, 24},   {4116, 1},    {4117, 4049}, {4118, 4011}, {4119, 5},
    {4120, 4071}, {4121, 4019}, {4122, 3},    {4123, 4047}, {4124, 0},    {4125, 15},   {4126, 4},    {4127, 4070},
    {4128, 23},   {4129, 4057}, {4130, 2},    {4131, 16},   {4132, 4067}, {4133, 4055}, {4134, 9},    {4135, 4017},
    {4136, 4010}, {4137, 18},   {4138, 10},   {4139, 4016}, {4140, 4059}, {4141, 6},    {4142, 17},   {4143, 4072},
    {4144, 4018}, {4145, 12},   {4146, 4013}, {4147, 20},   {4148, 4068}, {4149, 19},   {4150, 4012}, {4151, 4069},
    {4152, 4021}, {4153, 4020}, {4154, 11},   {4155, 4046}, {4156, 8},    {4157, 4009}, {4158, 4023}, {4159, 4024},
    {4160, 4025}, {4161, 4026}, {4162, 4027}, {4163, 4028}, {4164, 4034}, {4165, 4035}, {4166, 4038}, {4167, 4039},
    {4168, 4040}, {4169, 4041}, {4170, 4042}, {4171, 4043}, {4172, 4045}, {4173, 4097}, {4174, 4099}, {4175, 4101},
    {4176, 4103}, {4177, 4104}, {4178, 4105}, {4179, 4106}, {4180, 4107}, {4181, 4029}, {4182, 4108}, {4183, 4001},
    {4184, 4002}, {4185, 4003}, {4186, 4004}, {4187, 4005}, {4188, 4006}, {4189, 4007}, {4192, 4190}, {4193, 4191},
    {4194, 4031}, {4195, 4032}, {4196, 4033}, {4197, 4058}, {4198, 4056}, {4199, 7},    {4200, 4008}, {4201, 4066},
    {4202, 4054}, {4203, 14},   {4204, 4015}, {4205, 4100}, {4206, 4098}, {4207, 4030}, {4208, 4102}, {4209, 4096},
    {4210, 4037}, {4213, 4211}, {4214, 4212}, {4216, 4215}, {4219, 4218}, {4221, 4220}, {4230, 4222}, {4231, 4211},
    {4232, 4224}, {4233, 4225}, {4234, 4226}, {4235, 4227}, {4236, 4228}, {4237, 4229}, {4245, 4239}, {4246, 4240},
    {4247, 4241}, {4248, 4242},
};

// Both ends belong to the range.
bool In(int job, int first, int last) { return job >= first && job <= last; }

// Builds the packet both feeding switches share: a 16-bit id, the 32-bit kind that tells them
// apart, and the switch widened from one byte to 32 bits, ten bytes in all.
std::vector<uint8_t> ConfigPacket(int32_t kind, uint8_t on) {
    tal::ByteWriter w;
    w.U16(kConfigPacket);
    w.I32(kind);
    w.U32(on);
    return w.Bytes();
}

}  // namespace

void CGameState::FlushInstantVar1() {
    // A zero value means nothing is pending, so no packet is sent.
    if (m_instantVar.Get(kPendingNoticeKey) == 0) return;
    m_noticeState.keyedValueCopy = 0;
    tal::ByteWriter w;
    w.U16(kFlushPacket);
    w.U16(kFlushValue);
    tal::GetGameStateHost().SendPacket(w.Bytes());
    // Clearing the key after sending makes the next call return early, until something sets it
    // again.
    m_instantVar.Set(kPendingNoticeKey, 0, 0);
}

void CGameState::SetToggleFlag(bool on) {
    // Changes the local switch and prints a chat line, but sends nothing; SendConfigFlag is the
    // one that tells the server.
    m_autoFeed.pet = on ? 1 : 0;
    tal::GetGameStateHost().PrintChatLine(MsgStr(on ? 2579 : 2580), kFeedLineColour, 0);
}

void CGameState::SetHomunAutoFeedFlag(bool on) {
    // The homunculus counterpart of SetToggleFlag, with its own flag and texts. It sends no packet
    // either.
    m_autoFeed.homun = on ? 1 : 0;
    tal::GetGameStateHost().PrintChatLine(MsgStr(on ? 3282 : 3283), kFeedLineColour, 0);
}

// Sends the value as given and leaves m_autoFeed.pet unchanged.
void CGameState::SendConfigFlag(uint8_t on) { tal::GetGameStateHost().SendPacket(ConfigPacket(kPetFeedConfig, on)); }

void CGameState::SendHomunAutoFeedConfig(uint8_t on) {
    tal::GetGameStateHost().SendPacket(ConfigPacket(kHomunFeedConfig, on));
}

int CGameState::GetBaseJob(int job) {
    // The binary search relies on the table being sorted by variant, so a new row must go in its
    // numeric place or lookups can miss. It stops at the first row not below job: 4014 finds its
    // own row and gives 4008, while 4016 stops at the row for 4022.
    auto it = std::lower_bound(std::begin(kBaseJobs), std::end(kBaseJobs), job,
                               [](const std::pair<int, int>& row, int j) { return row.first < j; });
    // The search also succeeds on a larger variant, hence the equality test. A job without a row
    // is its own base job.
    return it != std::end(kBaseJobs) && it->first == job ? it->second : job;
}

// The limits of the service settings, by job group.
int CGameState::GetBaseLevelLimit(int job) const {
    const ExternalSettings& s = m_clientTables.external;
    // The first matching group wins, so the order of the tests matters wherever groups overlap. A
    // job in no group gets the plain base limit.
    if (IsJobGroupA(job)) return s.baseLevel3rd;
    if (IsJob4190To4193(job)) return s.baseLevelFelyn;
    if (IsJobGroupC(job)) return s.baseLevelExtend2;
    if (IsJob4217To4221(job)) return s.baseLevelUpperJob;
    return s.baseLevel;
}

int CGameState::GetJobLevelLimit(int job) const {
    const ExternalSettings& s = m_clientTables.external;
    if (IsJobGroupD(job)) return s.jobLevelSuperNovice;
    // Covers 4008 to 4022 before the group tests below, so a job in this span never reaches them.
    if (In(job, 4008, 4022)) return s.jobLevel2nd;
    if (job == 0 || job == 4001 || job == 4023) return s.jobLevelNovice;
    if (job == 24 || job == 25 || job == 4222 || job == 4228) return s.jobLevel2nd;
    if (IsJobGroupA(job)) return s.jobLevel3rd;
    if (IsJobGroupC(job)) return s.jobLevelExtend2;
    if (IsJob4217To4221(job)) return s.jobLevelUpperJob;
    // The test is inverted: jobs in no group leave here with the base limit, and what remains,
    // 4190 to 4193, shares the jobLevelExtend2 limit used above.
    if (!IsJob4190To4193(job)) return s.jobLevelBase;
    return s.jobLevelExtend2;
}

// Only the third argument is looked at.
bool CGameState::IsId331Or1931(int, int, int id) { return id == 331 || id == 1931; }

bool CGameState::CanTargetActor(uint32_t actorId, int classId) const {
    // An actor of another kind is not refused here; like an actor that is not found, it falls
    // through to the class test.
    if (CGameActor* actor = FindActor(actorId)) {
        const int kind = tal::GetGameStateHost().GetActorKind(actor);
        if (kind == 1 || kind == 6 || kind == 12) return true;
    }
    return IsNpcClass(classId);
}

bool CGameState::CanOfferAdoption(uint32_t actorId) const {
    tal::GameStateHost& host = tal::GetGameStateHost();
    // The player needs base level 70 or more.
    if (m_identity.statusParams[11] <= 69) return false;  // base level
    if (IsScaledJob(GetDisplayJob())) return false;
    if (m_identity.partnerId == 0) return false;
    CGameActor* actor = FindActor(actorId);
    if (!actor) return false;
    // The target must be in the party under its actor's name. For a stranger the lookup gives a
    // blank record, whose valid is 0, so the next test refuses.
    const PartyMemberInfo member = GetPartyMemberByName(host.GetActorName(actorId));
    if (member.valid == 0) return false;
    // A target of level 50 still passes, 51 does not.
    if (host.GetActorBaseLevel(actor) > 50) return false;
    // The child's own job, not its id, decides (an id is never a job).
    const int job = host.GetActorJob(actor);
    return !IsScaledJob(job) && !In(job, 4001, 4021);
}

// A true answer also restarts the wait, so call it only when the reaction will really follow. A
// second call right after a true one gives false.
bool CGameState::IsReactionCooldownOver() {
    const uint32_t now = tal::platform::TimeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x100 it is 512 ms, which is still too early.
    if (now - m_noticeState.reactionTime < kReactionCooldownMs) return false;
    m_noticeState.reactionTime = now;
    return true;
}

std::string CGameState::GetCurrentMapInfo() const {
    const auto& map = m_serverClock.currentMap;
    // The length is bounded by the array, so a map name that fills it without a closing zero is
    // not read past its end.
    return GetMapInfoByName(std::string(map.data(), strnlen(map.data(), map.size())) + ".rsw");
}

bool CGameState::IsTopLayer(int viewId) {
    bool top = false;
    // A view id of -1 stands for the robe the player wears now.
    const int view = viewId == -1 ? m_looks.own.robe : viewId;
    // A failed call gives false, whatever the script left in top.
    return CallLuaFunction(GetLuaMgr(), "IsTopLayer", "d>b", view, &top) && top;
}

void CGameState::SetRankingDisplay(bool on, int kind) {
    CTimeScheduler* scheduler = CTimeScheduler::GetInstance();
    if (!scheduler) return;
    // The stored id tells whether the display is running. Switching on while it runs, or off while
    // it does not, changes nothing, so a new kind is not taken over by a running display.
    CSchedule* running = scheduler->FindSchedule(m_noticeState.rankingScheduleId);
    if (on && !running) {
        const int32_t now = CTimeScheduler::Now();
        auto ranking = std::make_unique<CShowRankingScheduler>(now, 1, 1);
        ranking->timeout = 3;
        tal::ByteWriter block;
        block.U16(0);
        // The kind is narrowed to 16 bits, so it has to fit in that range.
        block.I16(static_cast<int16_t>(kind));
        ranking->SetRanking(block.Bytes());
        // Runs once by hand after the ranking block is set and before the scheduler takes it over.
        ranking->Execute(now);
        // The id must be saved before the move on the next line, which leaves ranking empty.
        m_noticeState.rankingScheduleId = ranking->id;
        scheduler->AddSchedule(std::move(ranking));
    } else if (!on && running) {
        // The schedule is only marked inactive here; the scheduler keeps ownership of it.
        running->active = false;
    }
}

// The id waits here until OnNameResolved delivers its name.
void CGameState::AddPendingNameId(uint32_t characterId) { m_noticeState.pendingNameIds.insert(characterId); }

void CGameState::OnNameResolved(uint32_t characterId, const std::string& name) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    // An id stays pending when its name is empty or the chat window is closed, so a later call can
    // still deliver it. Names nobody waits for are dropped.
    if (name.empty() || !host.IsWindowOpen(kChatWindow) || !m_noticeState.pendingNameIds.count(characterId)) return;
    host.SendWindowText(kChatWindow, kNameResolvedMessage, name);
    host.SendManagerText(kNameResolvedMessage, name);
    // Removed only after both texts are sent, so the same name is not delivered again unless the
    // id is added anew.
    m_noticeState.pendingNameIds.erase(characterId);
}

bool CGameState::ResetReplayFlags() {
    // Each selection flag is set to 1, not cleared, and so is the server-side one below.
    m_loginSelection.selectionFlags.fill(1);
    m_loginSelection.serverSideSelection = 1;
    m_companions.third.values[2] = -1;  // the block's fifth value
    // Assigning an empty initialiser puts the map entry values back to their defaults.
    m_gameModeWords.mapEntryValues = {};
    return true;
}
