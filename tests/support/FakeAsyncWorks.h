/*
 * Provides work objects that record how they were used instead of doing real work, and bundles
 * them as the type set CAsyncWorkMgr is built on. One template supplies the behaviour, and each
 * alias adds a pool name and the parameter list of its Init. The records are static, so a test can
 * read them without holding the object, and they last until reset. Completions of all the classes
 * go into one shared list, which shows their order across pools.
 */
#pragma once
// Stand-ins for the client's fourteen work classes: each remembers the inputs
// of its last Init, counts hand-outs and completions, and can be told to fail
// its allocation. Main-thread bookkeeping only (Init, Complete, OnAllocate).
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/CAsyncWorkMgr.h"
#include "foundation/NAsyncWork.h"

namespace tal::test {

// Equality lets a stored input tuple that contains this struct be compared as a whole.
struct FakePartyInfo {
    int32_t number = 0;
    std::string text;
    bool operator==(const FakePartyInfo&) const = default;
};

// Every completion on the main thread, in order: pool name and object.
struct FakeCompletion {
    // The address is there to be compared: the list does not own the object and does not keep it
    // alive.
    std::string name;
    const void* object;
};
inline std::vector<FakeCompletion>& FakeCompletions() {
    static std::vector<FakeCompletion> completions;
    return completions;
}

// Each combination of name and inputs is a class of its own with its own set of static members, so
// the records of one pool do not touch another's.
template <const char* Name, class... Inputs>
class FakeAsyncWork : public NAsyncWork {
public:
    using Stored = std::tuple<std::remove_cvref_t<Inputs>...>;

    FakeAsyncWork() { name = Name; }
    void OnAllocate() override { ++allocations; }
    void Init(Inputs... inputs) {
        // Stored strips references and const, so the record holds copies: a const FakePartyInfo&
        // is kept as a FakePartyInfo and stays valid after the caller's object is gone.
        lastInputs = Stored(inputs...);
        lastInit = this;
        // A test that needs a particular key must set nextKey before Init runs.
        key = nextKey;
    }
    // Worker thread: the hook, when a test set one before posting.
    bool Run() override { return onRun ? onRun(*this) : false; }
    void Complete() override { FakeCompletions().push_back({name, this}); }

    // Because this is noexcept, a null result makes the new expression skip the constructor and
    // yield null. Declaring it also hides the global forms, so these classes can be created on the
    // heap only with new (std::nothrow).
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return failAllocation ? nullptr : ::operator new(size, std::nothrow);
    }
    static void operator delete(void* p) noexcept { ::operator delete(p); }

    // Static members outlive a test, so without this a forced allocation failure or a hook would
    // carry over into the next one.
    static void Reset() {
        lastInputs = {};
        lastInit = nullptr;
        allocations = 0;
        failAllocation = false;
        nextKey = 0;
        onRun = nullptr;
    }

    static inline Stored lastInputs{};
    static inline const FakeAsyncWork* lastInit = nullptr;
    static inline int allocations = 0;
    static inline bool failAllocation = false;
    static inline uint64_t nextKey = 0;
    // A plain function pointer, so a lambda used here cannot capture anything.
    static inline bool (*onRun)(NAsyncWork&) = nullptr;
};

struct FakeAsyncWorks {
    using T = std::string;
    using AccountLinkedUserDataLoad = FakeAsyncWork<asyncwork::kAccountLinkedUserDataLoad, int32_t, T, T, T>;
    using AccountLinkedUserDataSave = FakeAsyncWork<asyncwork::kAccountLinkedUserDataSave, int32_t, T, T, T, T>;
    using CharacterLinkedUserDataLoad =
        FakeAsyncWork<asyncwork::kCharacterLinkedUserDataLoad, int32_t, int32_t, T, T, T>;
    using CharacterLinkedUserDataSave =
        FakeAsyncWork<asyncwork::kCharacterLinkedUserDataSave, int32_t, int32_t, T, T, T, T>;
    using TwitterDataSend = FakeAsyncWork<asyncwork::kTwitterDataSend, int32_t, T, T, T, T>;
    using EmblemDataUpload = FakeAsyncWork<asyncwork::kEmblemUpload, T, int32_t, T, T, int32_t, T>;
    using EmblemDataDownload = FakeAsyncWork<asyncwork::kEmblemDownload, T, int32_t, T, T, int32_t, int32_t>;
    using MCStoreInfoBackupLoad =
        FakeAsyncWork<asyncwork::kMerchantStoreInformationLoad, T, int32_t, int32_t, T, T, int32_t>;
    using MCStoreInfoBackupSave =
        FakeAsyncWork<asyncwork::kMerchantStoreInformationSave, T, int32_t, int32_t, T, T, T, int32_t>;
    using LoadPartyList =
        FakeAsyncWork<asyncwork::kPartyListLoad, int32_t, int32_t, T, T, T, FakePartyInfo, int32_t, int32_t>;
    using LoadMyParty = FakeAsyncWork<asyncwork::kMyPartyLoad, int32_t, int32_t, T, T, T>;
    using RegisterParty = FakeAsyncWork<asyncwork::kRegisterParty, int32_t, int32_t, T, T, T, const FakePartyInfo&>;
    using StopRecruiting = FakeAsyncWork<asyncwork::kStopRecruiting, int32_t, T, T, T, int32_t>;
    using ChangePartyMaster =
        FakeAsyncWork<asyncwork::kChangePartyMaster, int32_t, int32_t, T, int32_t, int32_t, T, T, T, T>;
    using PartyInfo = FakePartyInfo;

    // Each work alias above needs its line here; one left out would keep its state from test to
    // test.
    static void ResetAll() {
        AccountLinkedUserDataLoad::Reset();
        AccountLinkedUserDataSave::Reset();
        CharacterLinkedUserDataLoad::Reset();
        CharacterLinkedUserDataSave::Reset();
        TwitterDataSend::Reset();
        EmblemDataUpload::Reset();
        EmblemDataDownload::Reset();
        MCStoreInfoBackupLoad::Reset();
        MCStoreInfoBackupSave::Reset();
        LoadPartyList::Reset();
        LoadMyParty::Reset();
        RegisterParty::Reset();
        StopRecruiting::Reset();
        ChangePartyMaster::Reset();
        FakeCompletions().clear();
    }
};

using FakeAsyncWorkMgr = CAsyncWorkMgr<FakeAsyncWorks>;

}  // namespace tal::test
