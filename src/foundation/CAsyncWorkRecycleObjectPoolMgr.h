#pragma once
// One recycling pool per work type of the client, registered under the
// type's name. `Works` names the fourteen work classes (the game's own set is
// kept with the work classes; tests use stand-ins).
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "foundation/NRecycleObjectPool.h"
#include "foundation/NRecycleObjectPoolMgr.h"

namespace tal::asyncwork {

// Each work type's constructor sets its name to its pool's name, so that a
// finished work finds its way back.
inline constexpr char kAccountLinkedUserDataLoad[] = "AccountLinkedUserData_Load";
inline constexpr char kAccountLinkedUserDataSave[] = "AccountLinkedUserData_Save";
inline constexpr char kCharacterLinkedUserDataLoad[] = "CharacterLinkedUserData_Load";
inline constexpr char kCharacterLinkedUserDataSave[] = "CharacterLinkedUserData_Save";
inline constexpr char kTwitterDataSend[] = "TwitterData_Send";
inline constexpr char kEmblemUpload[] = "Emblem_Upload";
inline constexpr char kEmblemDownload[] = "Emblem_Download";
inline constexpr char kMerchantStoreInformationLoad[] = "MerchantStoreInformation_Load";
inline constexpr char kMerchantStoreInformationSave[] = "MerchantStoreInformation_Save";
inline constexpr char kPartyListLoad[] = "PartyList_Load";
inline constexpr char kMyPartyLoad[] = "MyParty_Load";
inline constexpr char kRegisterParty[] = "Register_Party";
inline constexpr char kStopRecruiting[] = "Stop_Recruiting";
inline constexpr char kChangePartyMaster[] = "Change_PartyMaster";

}  // namespace tal::asyncwork

template <class Works>
class CAsyncWorkRecycleObjectPoolMgr : public NRecycleObjectPoolMgr {
public:
    static constexpr uint32_t kReserve = 2;

    CAsyncWorkRecycleObjectPoolMgr() {
        using namespace tal::asyncwork;
        try {
            owned_.reserve(14);
        } catch (const std::bad_alloc&) {
            return;
        }
        // In registration order; the first pool that cannot be made or
        // registered leaves the manager not ready.
        ready = Add<typename Works::AccountLinkedUserDataLoad>(kAccountLinkedUserDataLoad) &&
                Add<typename Works::AccountLinkedUserDataSave>(kAccountLinkedUserDataSave) &&
                Add<typename Works::CharacterLinkedUserDataLoad>(kCharacterLinkedUserDataLoad) &&
                Add<typename Works::CharacterLinkedUserDataSave>(kCharacterLinkedUserDataSave) &&
                Add<typename Works::TwitterDataSend>(kTwitterDataSend) &&
                Add<typename Works::EmblemDataUpload>(kEmblemUpload) &&
                Add<typename Works::EmblemDataDownload>(kEmblemDownload) &&
                Add<typename Works::MCStoreInfoBackupLoad>(kMerchantStoreInformationLoad) &&
                Add<typename Works::MCStoreInfoBackupSave>(kMerchantStoreInformationSave) &&
                Add<typename Works::LoadPartyList>(kPartyListLoad) && Add<typename Works::LoadMyParty>(kMyPartyLoad) &&
                Add<typename Works::RegisterParty>(kRegisterParty) &&
                Add<typename Works::StopRecruiting>(kStopRecruiting) &&
                Add<typename Works::ChangePartyMaster>(kChangePartyMaster);
    }
    // Deletes the pools and, with them, every work object.
    ~CAsyncWorkRecycleObjectPoolMgr() override = default;

    // True when all fourteen pools were registered (hides the base's flag).
    bool ready = false;

private:
    template <class T>
    bool Add(const char* name) {
        std::unique_ptr<NRecycleObjectPool<T>> pool(new (std::nothrow) NRecycleObjectPool<T>(kReserve));
        if (!pool || !pool->ready) return false;
        try {
            if (!Register(name, pool.get())) return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
        owned_.emplace_back(std::move(pool));
        return true;
    }

    std::vector<std::unique_ptr<NRecycleObjectPoolInter>> owned_;
};
