#pragma once
// The client's asynchronous work manager: two workers in the client, a
// recycling pool per work type, and one posting operation per work type.
// `Works` names the work classes and the party record (see
// CAsyncWorkRecycleObjectPoolMgr.h), so this library needs none of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"
#include "foundation/NAsyncWorkMgr.h"
#include "platform/Clock.h"
#include "platform/Thread.h"

template <class Works>
class CAsyncWorkMgr : public NAsyncWorkMgr {
public:
    using PartyInfo = typename Works::PartyInfo;
    static constexpr uint32_t kDrainRounds = 30;
    static constexpr uint32_t kDrainPauseMs = 100;

    // False when an instance exists, on allocation failure, and when the pools
    // or the queues and workers could not be made; the global stays empty then.
    static bool CreateInstance(uint32_t workerCount) {
        if (instance_) return false;
        CAsyncWorkMgr* mgr = nullptr;
        try {
            mgr = new (std::nothrow) CAsyncWorkMgr(workerCount);
        } catch (const std::bad_alloc&) {
        }
        if (!mgr) return false;
        instance_ = mgr;
        // A manager without queues or workers must never be posted to.
        if (mgr->ready && mgr->NAsyncWorkMgr::ready) return true;
        DestroyInstance();
        return false;
    }
    static void DestroyInstance() {
        delete instance_;
        instance_ = nullptr;
    }
    static CAsyncWorkMgr* GetInstance() { return instance_; }

    // Shut-down: completes finished works for up to 30 rounds of 100 ms while
    // saves are still pending, completing each work as soon as it finishes
    // (`wait` replaces a round's wait), then stops the workers (each waited
    // for at most its stop wait) and destroys the instance. A worker still
    // inside a work after that is logged and left running: its manager is
    // kept, not destroyed, so nothing it uses is freed under it, and the
    // instance is gone all the same. True when saves were still pending at
    // the end: they are dropped.
    static bool ShutDown(const std::function<bool()>& savesPending,
                         const std::function<void(uint32_t)>& wait = nullptr) {
        CAsyncWorkMgr* mgr = instance_;
        if (!mgr) return false;
        const uint32_t start = tal::platform::TimeGetTime();
        bool pending = true;
        for (uint32_t round = 0; round < kDrainRounds && pending; ++round) {
            mgr->Poll(1000);
            pending = savesPending();
            if (!pending) break;
            if (wait) {
                wait(kDrainPauseMs);
                continue;
            }
            NAsyncWorkResponseQueue* responses = mgr->GetResponseQueue();
            const uint32_t roundEnd = (round + 1) * kDrainPauseMs;
            for (;;) {
                const uint32_t elapsed = tal::platform::TimeGetTime() - start;
                if (!responses || elapsed >= roundEnd || !responses->WaitForPush(roundEnd - elapsed)) break;
                mgr->Poll(1000);
                pending = savesPending();
                if (!pending) break;
            }
        }
        // What finished during the last wait still completes.
        if (pending) {
            mgr->Poll(1000);
            pending = savesPending();
        }
        mgr->Stop();
        if (mgr->LogLeftWork() > 0) {
            mgr->nextAbandoned_ = abandoned_;
            abandoned_ = mgr;
            instance_ = nullptr;
            return pending;
        }
        DestroyInstance();
        return pending;
    }
    // Managers that ShutDown left to their late workers: destroys them,
    // waiting for those workers without limit. For owners that can wait.
    static void DestroyAbandoned() {
        while (CAsyncWorkMgr* mgr = abandoned_) {
            abandoned_ = mgr->nextAbandoned_;
            delete mgr;
        }
    }
    static bool HasAbandoned() { return abandoned_ != nullptr; }

    explicit CAsyncWorkMgr(uint32_t workerCount) : NAsyncWorkMgr(workerCount) { ready = CreatePoolMgr(); }
    // The base part goes first: its queued works return to their pools, and
    // no worker may still run a work when the pools are deleted.
    ~CAsyncWorkMgr() override {
        TearDown();
        poolMgr_.reset();
    }

    // False when a pool manager exists or a new one is not ready.
    bool CreatePoolMgr() {
        if (poolMgr_) return false;
        std::unique_ptr<CAsyncWorkRecycleObjectPoolMgr<Works>> created;
        try {
            created.reset(new (std::nothrow) CAsyncWorkRecycleObjectPoolMgr<Works>);
        } catch (const std::bad_alloc&) {
        }
        if (!created || !created->ready) return false;
        poolMgr_ = std::move(created);
        return true;
    }
    // Refused while any work is out of its pool: its handle would give it back
    // to a deleted pool. Main thread only, like posting.
    bool DestroyPoolMgr() {
        if (!poolMgr_) return false;
        const NAsyncWorkRequestQueue* requests = GetRequestQueue();
        const NAsyncWorkResponseQueue* responses = GetResponseQueue();
        // Checked in the order a work moves through them.
        if (requests && (requests->PendingCount() || requests->InProgressCount())) return false;
        if (responses && responses->Count()) return false;
        poolMgr_.reset();
        return true;
    }
    CAsyncWorkRecycleObjectPoolMgr<Works>* GetPoolMgr() const { return poolMgr_.get(); }

    // The fourth argument is the web token: the load carries it too.
    void PostAccountLinkedUserDataLoad(int32_t a1, std::string a2, std::string a3, std::string a4) {
        PostWork<typename Works::AccountLinkedUserDataLoad>(tal::asyncwork::kAccountLinkedUserDataLoad, [&](auto& w) {
            w.Init(a1, std::move(a2), std::move(a3), std::move(a4));
        });
    }
    void PostAccountLinkedUserDataSave(int32_t a1, std::string a2, std::string a3, std::string a4, std::string a5) {
        PostWork<typename Works::AccountLinkedUserDataSave>(tal::asyncwork::kAccountLinkedUserDataSave, [&](auto& w) {
            w.Init(a1, std::move(a2), std::move(a3), std::move(a4), std::move(a5));
        });
    }
    void PostCharacterLinkedUserDataLoad(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5) {
        PostWork<typename Works::CharacterLinkedUserDataLoad>(
            tal::asyncwork::kCharacterLinkedUserDataLoad,
            [&](auto& w) { w.Init(a1, a2, std::move(a3), std::move(a4), std::move(a5)); });
    }
    void PostCharacterLinkedUserDataSave(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5,
                                         std::string a6) {
        PostWork<typename Works::CharacterLinkedUserDataSave>(
            tal::asyncwork::kCharacterLinkedUserDataSave,
            [&](auto& w) { w.Init(a1, a2, std::move(a3), std::move(a4), std::move(a5), std::move(a6)); });
    }
    void PostTwitterDataSend(int32_t a1, std::string a2, std::string a3, std::string a4, std::string a5) {
        PostWork<typename Works::TwitterDataSend>(tal::asyncwork::kTwitterDataSend, [&](auto& w) {
            w.Init(a1, std::move(a2), std::move(a3), std::move(a4), std::move(a5));
        });
    }
    void PostEmblemDataUpload(std::string a1, int32_t a2, std::string a3, std::string a4, int32_t a5, std::string a6) {
        PostWork<typename Works::EmblemDataUpload>(tal::asyncwork::kEmblemUpload, [&](auto& w) {
            w.Init(std::move(a1), a2, std::move(a3), std::move(a4), a5, std::move(a6));
        });
    }
    void PostEmblemDataDownload(std::string a1, int32_t a2, std::string a3, std::string a4, int32_t a5, int32_t a6) {
        PostWork<typename Works::EmblemDataDownload>(tal::asyncwork::kEmblemDownload, [&](auto& w) {
            w.Init(std::move(a1), a2, std::move(a3), std::move(a4), a5, a6);
        });
    }
    // The second text goes first.
    void PostMCStoreInfoBackupLoad(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5, int32_t a6) {
        PostWork<typename Works::MCStoreInfoBackupLoad>(tal::asyncwork::kMerchantStoreInformationLoad, [&](auto& w) {
            w.Init(std::move(a4), a1, a2, std::move(a3), std::move(a5), a6);
        });
    }
    // The second text goes first.
    void PostMCStoreInfoBackupSave(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5,
                                   std::string a6, int32_t a7) {
        PostWork<typename Works::MCStoreInfoBackupSave>(tal::asyncwork::kMerchantStoreInformationSave, [&](auto& w) {
            w.Init(std::move(a4), a1, a2, std::move(a3), std::move(a5), std::move(a6), a7);
        });
    }
    // The party record goes before the sixth argument.
    void PostLoadPartyList(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5, int32_t a6,
                           PartyInfo a7, int32_t a8) {
        PostWork<typename Works::LoadPartyList>(tal::asyncwork::kPartyListLoad, [&](auto& w) {
            w.Init(a1, a2, std::move(a3), std::move(a4), std::move(a5), std::move(a7), a6, a8);
        });
    }
    void PostLoadMyParty(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5) {
        PostWork<typename Works::LoadMyParty>(tal::asyncwork::kMyPartyLoad, [&](auto& w) {
            w.Init(a1, a2, std::move(a3), std::move(a4), std::move(a5));
        });
    }
    void PostRegisterParty(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5, PartyInfo a6) {
        PostWork<typename Works::RegisterParty>(tal::asyncwork::kRegisterParty, [&](auto& w) {
            w.Init(a1, a2, std::move(a3), std::move(a4), std::move(a5), a6);
        });
    }
    void PostStopRecruiting(int32_t a1, std::string a2, std::string a3, std::string a4, int32_t a5) {
        PostWork<typename Works::StopRecruiting>(tal::asyncwork::kStopRecruiting, [&](auto& w) {
            w.Init(a1, std::move(a2), std::move(a3), std::move(a4), a5);
        });
    }
    void PostChangePartyMaster(int32_t a1, int32_t a2, std::string a3, int32_t a4, int32_t a5, std::string a6,
                               std::string a7, std::string a8, std::string a9) {
        PostWork<typename Works::ChangePartyMaster>(tal::asyncwork::kChangePartyMaster, [&](auto& w) {
            w.Init(a1, a2, std::move(a3), a4, a5, std::move(a6), std::move(a7), std::move(a8), std::move(a9));
        });
    }

    // True when the pool manager was created and is ready (hides the base's
    // flag, which says the same of the queues and workers).
    bool ready = false;

private:
    // A pool with no object to give drops the request without a message.
    template <class Work, class Fill>
    void PostWork(const char* name, Fill&& fill) {
        if (!poolMgr_) return;
        NAsyncWorkPtr handle(poolMgr_.get(), name);
        if (!handle) return;
        // The pool under this name makes only objects of this type.
        fill(static_cast<Work&>(*handle.get()));
        Post(std::move(handle));
    }

    std::unique_ptr<CAsyncWorkRecycleObjectPoolMgr<Works>> poolMgr_;
    static inline CAsyncWorkMgr* instance_ = nullptr;
    // Reachable from here until the process ends, like everything they use.
    static inline CAsyncWorkMgr* abandoned_ = nullptr;
    CAsyncWorkMgr* nextAbandoned_ = nullptr;
};
