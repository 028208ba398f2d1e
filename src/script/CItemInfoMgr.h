#pragma once
// What the item information data file says about every item: names,
// resource names and description lines of both forms, card slots, class,
// costume flag and effect id. The file runs once at start-up in a state of
// its own; the item text tables then point into these records, so the
// manager outlives them and its records do not change after SetItemInfo.
// Main thread only.
#include "script/ItemDesc.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

class CItemInfoMgr {
public:
    struct lcData {
        virtual ~lcData() = default;

        std::string unidentifiedName;
        std::string unidentifiedResName;
        // Deques: adding a line keeps the texts of the earlier ones in place.
        std::deque<std::string> unidentifiedDesc;
        std::string identifiedName;
        std::string identifiedResName;
        std::deque<std::string> identifiedDesc;
        int32_t slotCount = 0;
        int32_t classNum = 0;
        int32_t costume = 0;
        int32_t effectId = 0;
    };

    // False when an instance exists already. Nothing is loaded.
    static bool CreateInstance();
    static void DestroyInstance();
    static CItemInfoMgr* GetInstance() { return instance_; }

    // Runs "System/iteminfo_true.lub"; true when it ran and its main()
    // answered true. What it stored before a failure stays.
    bool Load();
    // Points the item table's entries at the records, entries made as needed.
    void SetItemInfo(std::map<int32_t, ITEM_DESC>& table) const;
    // 0 for an id without a record; asking never adds one, so the item
    // table is not given empty entries for ids the data never named.
    int32_t GetItemFlag(int32_t itemId) const;
    // -1 for an id without a record.
    int32_t GetEffectId(int32_t itemId) const;

    const std::map<int32_t, lcData>& Records() const { return records_; }
    // The record of the id, made empty when absent; the data file's C
    // functions fill it.
    lcData& Record(int32_t itemId) { return records_[itemId]; }

    virtual ~CItemInfoMgr() = default;

private:
    CItemInfoMgr() = default;

    bool ready_ = true;
    std::map<int32_t, lcData> records_;
    inline static CItemInfoMgr* instance_ = nullptr;
};
