/*
 * Checks the client's async works from two sides: what Init leaves in a work, and what happens
 * once the manager posts, runs and recycles it. The fixture installs a fake clock over g_now
 * before each test and removes it after, so a key taken from the tick can be predicted. The Init
 * tests need only a work object. The manager tests create NMessageMgr first and then the work
 * manager, and call ShutDownAsyncWork before NMessageMgr is destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "contents/asyncwork/AsyncWorkKeys.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataMgr.h"
#include "contents/asyncwork/ClientAsyncWorks.h"
#include "foundation/NMessageMgr.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

namespace {

using S = std::string;

// Atomic, so the clock can be read from a thread other than the one running the test. The last
// test also advances it from inside the clock itself, as one indivisible step.
std::atomic<uint32_t> g_now{1000};
uint32_t TestClock() { return g_now; }

class ClientAsyncWorksTest : public ::testing::Test {
protected:
    void SetUp() override { tal::platform::SetClockSource(TestClock); }
    void TearDown() override { tal::platform::SetClockSource(nullptr); }
};

struct KeyCase {
    const char* name;
    // Makes a work, initialises it at the current tick, answers its name and key.
    std::function<std::pair<std::string, uint64_t>()> init;
    uint64_t sharedKey;  // 0: the tick of Init (loads and one-off requests)
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The returned closure holds the arguments by value, g_party included, so a case can be run more
// than once and each run starts from a fresh work with the same inputs. The key must be 0 before
// Init; that shows the key checked later was set by Init.
template <class Work, class... Args>
std::function<std::pair<std::string, uint64_t>()> Initialiser(Args... args) {
    return [=] {
        auto work = std::make_unique<Work>();
        EXPECT_EQ(work->key, 0u);
        work->Init(args...);
        return std::make_pair(work->name, work->key);
    };
}

class WorkKeys : public ClientAsyncWorksTest, public ::testing::WithParamInterface<KeyCase> {};

// Runs Init twice, three ticks apart, to tell the two kinds of key apart. A key taken from the
// tick gives 5000 and then 5003, while a shared key is the same both times.
TEST_P(WorkKeys, NameAndKeyOfInit) {
    const KeyCase& c = GetParam();
    g_now = 5000;
    auto [name, first] = c.init();
    EXPECT_EQ(name, c.name);
    g_now = 5003;
    auto [unused, second] = c.init();
    if (c.sharedKey) {
        // Two of these posted milliseconds apart still never run together.
        EXPECT_EQ(first, c.sharedKey);
        EXPECT_EQ(second, c.sharedKey);
        // The clock gives 32-bit ticks, so a shared key with a bit set above them can't equal the
        // tick key of a load or one-off request, whatever the time.
        EXPECT_NE(first >> 32, 0u);
    } else {
        EXPECT_EQ(first, 5000u);
        EXPECT_EQ(second, 5003u);
    }
}

CAdvenPartyInfo g_party;

INSTANTIATE_TEST_SUITE_P(
    All, WorkKeys,
    ::testing::Values(
        KeyCase{"AccountLinkedUserData_Load", Initialiser<CAccountLinkedUserDataLoadAsyncWork>(1, S(), S(), S()), 0},
        KeyCase{"AccountLinkedUserData_Save", Initialiser<CAccountLinkedUserDataSaveAsyncWork>(1, S(), S(), S(), S()),
                tal::asyncwork::kAccountLinkedUserDataKey},
        KeyCase{"CharacterLinkedUserData_Load", Initialiser<CCharacterLinkedUserDataLoadAsyncWork>(1, 2, S(), S(), S()),
                0},
        KeyCase{"CharacterLinkedUserData_Save",
                Initialiser<CCharacterLinkedUserDataSaveAsyncWork>(1, 2, S(), S(), S(), S()),
                tal::asyncwork::kCharacterLinkedUserDataKey},
        KeyCase{"MerchantStoreInformation_Load", Initialiser<CMCStoreInfoBackupLoadAsyncWork>(S(), 1, 2, S(), S(), 3),
                0},
        KeyCase{"MerchantStoreInformation_Save",
                Initialiser<CMCStoreInfoBackupSaveAsyncWork>(S(), 1, 2, S(), S(), S(), 3),
                tal::asyncwork::kMerchantStoreInformationKey},
        KeyCase{"TwitterData_Send", Initialiser<CTwitterDataSendAsyncWork>(1, S(), S(), S(), S()), 0},
        KeyCase{"Emblem_Upload", Initialiser<CEmblemDataUploadAsyncWork>(S(), 1, S(), S(), 2, S()), 0},
        KeyCase{"Emblem_Download", Initialiser<CEmblemDataDownloadAsyncWork>(S(), 1, S(), S(), 2, 3), 0},
        KeyCase{"PartyList_Load", Initialiser<CLoadPartyListAsyncWork>(1, 2, S(), S(), S(), CAdvenPartyInfo(), 3, 4),
                0},
        KeyCase{"MyParty_Load", Initialiser<CLoadMyPartyAsyncWork>(1, 2, S(), S(), S()), 0},
        KeyCase{"Register_Party", Initialiser<CRegisterPartyAsyncWork>(1, 2, S(), S(), S(), g_party), 0},
        KeyCase{"Stop_Recruiting", Initialiser<CStopRecruitingAsyncWork>(1, S(), S(), S(), 2), 0},
        KeyCase{"Change_PartyMaster", Initialiser<CChangePartyMasterAsyncWork>(1, 2, S(), 3, 4, S(), S(), S(), S()),
                0}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest builds the full test name from this text and reserves underscores for its own
        // use, so "Emblem_Upload" becomes "EmblemUpload". The results must stay unique among the
        // cases.
        std::erase(n, '_');
        return n;
    });

TEST_F(ClientAsyncWorksTest, InitKeepsItsInputsAndCopiesThePartyRecordWhole) {
    CAdvenPartyInfo party;
    party.Dealer = 1;
    party.Type = 3;
    party.Memo = "recruiting";
    party.CharName = "note";
    CRegisterPartyAsyncWork work;
    EXPECT_EQ(work.inputs, decltype(work.inputs){});
    work.Init(1, 2, "a", "b", "c", party);
    // Changing the caller's record after Init must not reach the work: "recruiting" is still
    // expected below, so the work holds a copy of its own and the caller may reuse the record at
    // once.
    party.Memo = "changed";
    // The inputs are stored in the order of Init's parameters, so index 5 is the party, the sixth
    // argument. Reordering the parameters of Init breaks these indices.
    const CAdvenPartyInfo& kept = std::get<5>(work.inputs);
    EXPECT_EQ(kept.Memo, "recruiting");
    EXPECT_EQ(kept.CharName, "note");
    EXPECT_EQ(kept.Dealer, 1);
    EXPECT_EQ(kept.Type, 3);
    EXPECT_EQ(std::get<2>(work.inputs), "a");

    CMCStoreInfoBackupLoadAsyncWork store;
    store.Init("shop", 1, 2, "x", "y", 3);
    EXPECT_EQ(store.inputs, std::make_tuple(S("shop"), 1, 2, S("x"), S("y"), 3));
}

TEST_F(ClientAsyncWorksTest, TheClientManagerRunsEveryWorkTypeAndTheSaveCountFallsBack) {
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
    tal::ClientAsyncWorkMgr* mgr = InstanceCAsyncWorkMgr();
    ASSERT_NE(mgr, nullptr);
    ASSERT_TRUE(mgr->Start());

    ASSERT_TRUE(CAccountLinkedUserDataMgr::CreateInstance());
    CAccountLinkedUserDataMgr& data = *CAccountLinkedUserDataMgr::GetInstance();
    // Raised by hand before the save is posted. It has to be back at 0 when all works have
    // completed, which is checked after the polling loop.
    data.AddPendingSave();
    mgr->PostAccountLinkedUserDataSave(1, "", "", "", "");
    mgr->PostAccountLinkedUserDataLoad(1, "", "", "");
    mgr->PostCharacterLinkedUserDataLoad(1, 2, "", "", "");
    mgr->PostCharacterLinkedUserDataSave(1, 2, "", "", "", "");
    mgr->PostTwitterDataSend(1, "", "", "", "");
    mgr->PostEmblemDataUpload("", 1, "", "", 2, "");
    mgr->PostEmblemDataDownload("", 1, "", "", 2, 3);
    // The post methods don't all take their arguments in Init's order. Here the two numbers come
    // first, while Init of the same work starts with a string; PostLoadPartyList likewise has a
    // number ahead of the party record where Init has it behind.
    mgr->PostMCStoreInfoBackupLoad(1, 2, "", "", "", 3);
    mgr->PostMCStoreInfoBackupSave(1, 2, "", "", "", "", 3);
    mgr->PostLoadPartyList(1, 2, "", "", "", 3, CAdvenPartyInfo(), 4);
    mgr->PostLoadMyParty(1, 2, "", "", "");
    mgr->PostRegisterParty(1, 2, "", "", "", CAdvenPartyInfo());
    mgr->PostStopRecruiting(1, "", "", "", 2);
    mgr->PostChangePartyMaster(1, 2, "", 3, 4, "", "", "", "");

    // Checked in the order a work moves through the queues.
    auto allCompleted = [&] {
        // A work that moves on between two of these reads is then met in a later one. Read the
        // other way round, the response queue could be seen empty just before a work arrives
        // there, and the request queue just after it left, so all counts would be 0 with a work
        // still under way.
        return mgr->GetRequestQueue()->PendingCount() == 0 && mgr->GetRequestQueue()->InProgressCount() == 0 &&
               mgr->GetResponseQueue()->Count() == 0;
    };
    // Uses the real steady clock because g_now stands still in this test. The limit turns a work
    // that never completes into a failed assertion instead of an endless loop.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!allCompleted() && std::chrono::steady_clock::now() < deadline) {
        mgr->Poll(1000);
        std::this_thread::yield();
    }
    ASSERT_TRUE(allCompleted());
    EXPECT_EQ(data.GetPendingSaveCount(), 0);
    // Each work went back to its own pool.
    int back = 0;
    // The work type can't be deduced from an argument, hence the explicit operator() calls below.
    // The pool is looked up by the name of a default-made work, and a missing pool or one of
    // another type gives null and adds 0. One post per type should leave exactly one object, and
    // that one free.
    auto count = [&]<class Work>() {
        auto* pool = dynamic_cast<NRecycleObjectPool<Work>*>(mgr->GetPoolMgr()->FindPool(Work().name));
        back += pool && pool->ObjectCount() == 1 && pool->FreeCount() == 1;
    };
    using W = tal::ClientAsyncWorks;
    count.operator()<W::AccountLinkedUserDataLoad>();
    count.operator()<W::AccountLinkedUserDataSave>();
    count.operator()<W::CharacterLinkedUserDataLoad>();
    count.operator()<W::CharacterLinkedUserDataSave>();
    count.operator()<W::TwitterDataSend>();
    count.operator()<W::EmblemDataUpload>();
    count.operator()<W::EmblemDataDownload>();
    count.operator()<W::MCStoreInfoBackupLoad>();
    count.operator()<W::MCStoreInfoBackupSave>();
    count.operator()<W::LoadPartyList>();
    count.operator()<W::LoadMyParty>();
    count.operator()<W::RegisterParty>();
    count.operator()<W::StopRecruiting>();
    count.operator()<W::ChangePartyMaster>();
    // One for each type counted above. A new work type needs a post, a count call and a higher
    // total here.
    EXPECT_EQ(back, 14);

    tal::ShutDownAsyncWork();
    EXPECT_EQ(InstanceCAsyncWorkMgr(), nullptr);
    NMessageMgr::DestroyInstance();
    CAccountLinkedUserDataMgr::DestroyInstance();
}

// A global because the log sinks below capture nothing.
std::vector<std::string> g_logged;

// A save that never completes holds shut-down for its bound only (here a
// clock that leaps a second per look), then is dropped and said so.
TEST_F(ClientAsyncWorksTest, ASaveStillPendingAtShutDownIsDroppedAndLogged) {
    // Replaces the fixture's clock for the rest of this test; TearDown clears it. TestClock would
    // stand still here, and time would never reach the bound of the wait.
    tal::platform::SetClockSource([] { return g_now += 1000; });
    g_logged.clear();
    tal::SetLogSink([](const std::string& line) { g_logged.push_back(line); });
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
    ASSERT_TRUE(CAccountLinkedUserDataMgr::CreateInstance());
    auto& settings = *CAccountLinkedUserDataMgr::GetInstance();
    settings.AddPendingSave();
    tal::ShutDownAsyncWork();
    tal::SetLogSink(nullptr);
    // No save was posted, so nothing else takes back the count added above; it is settled by hand
    // before the instance goes.
    settings.OnSaveFinished();
    CAccountLinkedUserDataMgr::DestroyInstance();
    EXPECT_EQ(InstanceCAsyncWorkMgr(), nullptr);
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_EQ(g_logged[0], "1 web-service save(s) still pending at shut-down are dropped");
    NMessageMgr::DestroyInstance();

    // Nothing pending: nothing logged.
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    // CAccountLinkedUserDataMgr is not created again for this round, so shut-down also has to cope
    // without it. The log isn't cleared either: a size still at 1 means no line was added.
    ASSERT_TRUE(tal::ClientAsyncWorkMgr::CreateInstance(2));
    tal::SetLogSink([](const std::string& line) { g_logged.push_back(line); });
    tal::ShutDownAsyncWork();
    tal::SetLogSink(nullptr);
    EXPECT_EQ(g_logged.size(), 1u);
    NMessageMgr::DestroyInstance();
}

}  // namespace
