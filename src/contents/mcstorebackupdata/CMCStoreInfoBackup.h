#pragma once
// The player's last store set-up kept on the web service: saved when he
// closes his own store, loaded into the store set-up window on request.
// One object, owned with the game state. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "contents/http/AsyncWorkResult.h"
#include "ui/controls/ItemInfo.h"

namespace Json {
class Value;
}

class CMCStoreInfoBackup {
public:
    // More than any store holds; a load reply beyond it keeps the first ones.
    static constexpr size_t kMaxItems = 100;

    static CMCStoreInfoBackup& GetInstance();

    CMCStoreInfoBackup();
    virtual ~CMCStoreInfoBackup() = default;

    void Reset();
    void Load(uint32_t accountId, uint32_t characterId, const std::string& worldName, int storeKind);
    void OnLoaded(const AsyncWorkResult& result, const std::string& reply);
    // False (backup unchanged) for a record with a value of the wrong kind.
    bool ParseStore(const Json::Value& data);
    void MatchToSetupSource(int storeKind, int priceFieldCount);
    void ClearItems() { items.clear(); }
    void Save(int storeKind);
    void WriteStore(Json::Value& object) const;
    // The document the save sends: {"data": store record}, styled.
    std::string WriteSaveDocument() const;
    void OnSaved(const AsyncWorkResult& result, const std::string& reply);

    // Tests: the service's address in place of the built-in one when not empty.
    void SetUrlBaseOverride(std::string base);

    bool constructed = false;
    std::string saveUrl;
    std::string loadUrl;
    std::string title;
    int storeKind = 0;
    std::vector<ItemInfo> items;

private:
    std::string urlBaseOverride_;
};
