#pragma once
// The client's asynchronous work manager over the game's own work classes.
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataLoadAsyncWork.h"
#include "contents/accountlinkeduserdata/CAccountLinkedUserDataSaveAsyncWork.h"
#include "contents/adventureragency/CAdvenPartyInfo.h"
#include "contents/adventureragency/CChangePartyMasterAsyncWork.h"
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataLoadAsyncWork.h"
#include "contents/characterlinkeduserdata/CCharacterLinkedUserDataSaveAsyncWork.h"
#include "contents/emblem/CEmblemDataDownloadAsyncWork.h"
#include "contents/emblem/CEmblemDataUploadAsyncWork.h"
#include "contents/adventureragency/CLoadMyPartyAsyncWork.h"
#include "contents/adventureragency/CLoadPartyListAsyncWork.h"
#include "contents/mcstorebackupdata/CMCStoreInfoBackupLoadAsyncWork.h"
#include "contents/mcstorebackupdata/CMCStoreInfoBackupSaveAsyncWork.h"
#include "contents/adventureragency/CRegisterPartyAsyncWork.h"
#include "contents/adventureragency/CStopRecruitingAsyncWork.h"
#include "contents/twitter/CTwitterDataSendAsyncWork.h"
#include "foundation/CAsyncWorkMgr.h"

#include <cstdint>
#include <functional>

namespace tal {

struct ClientAsyncWorks {
    using AccountLinkedUserDataLoad = CAccountLinkedUserDataLoadAsyncWork;
    using AccountLinkedUserDataSave = CAccountLinkedUserDataSaveAsyncWork;
    using CharacterLinkedUserDataLoad = CCharacterLinkedUserDataLoadAsyncWork;
    using CharacterLinkedUserDataSave = CCharacterLinkedUserDataSaveAsyncWork;
    using TwitterDataSend = CTwitterDataSendAsyncWork;
    using EmblemDataUpload = CEmblemDataUploadAsyncWork;
    using EmblemDataDownload = CEmblemDataDownloadAsyncWork;
    using MCStoreInfoBackupLoad = CMCStoreInfoBackupLoadAsyncWork;
    using MCStoreInfoBackupSave = CMCStoreInfoBackupSaveAsyncWork;
    using LoadPartyList = CLoadPartyListAsyncWork;
    using LoadMyParty = CLoadMyPartyAsyncWork;
    using RegisterParty = CRegisterPartyAsyncWork;
    using StopRecruiting = CStopRecruitingAsyncWork;
    using ChangePartyMaster = CChangePartyMasterAsyncWork;
    using PartyInfo = CAdvenPartyInfo;
};

using ClientAsyncWorkMgr = CAsyncWorkMgr<ClientAsyncWorks>;

// Shut-down's part: completes finished works while any web-service save (or
// the party board's stop) is pending, for 3 s in all at most, stops the
// workers and destroys the manager. The message registry goes after it.
void ShutDownAsyncWork();
// The same with the pause between looks replaced (tests: no real waiting).
void ShutDownAsyncWorkWith(const std::function<void(uint32_t)>& wait);

}  // namespace tal

// Null when there is none.
inline tal::ClientAsyncWorkMgr* InstanceCAsyncWorkMgr() { return tal::ClientAsyncWorkMgr::GetInstance(); }
