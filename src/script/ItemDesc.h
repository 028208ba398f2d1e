#pragma once
// What the item table knows of one item. The texts belong to the item text
// tables' file buffers or to CItemInfoMgr's records, never to the record:
// copying one copies pointers, and a reload of the tables ends them all.
#include <cstdint>
#include <vector>

struct ITEM_DESC {
    // Every pointer null, every vector empty, every number 0.
    ITEM_DESC() = default;
    // CopyConstruct: pointers as pointers, vectors element by element.
    ITEM_DESC(const ITEM_DESC&) = default;
    ITEM_DESC& operator=(const ITEM_DESC&) = default;
    virtual ~ITEM_DESC() = default;

    const char* identifiedName = nullptr;
    const char* identifiedResName = nullptr;
    std::vector<const char*> identifiedDesc;
    const char* unidentifiedName = nullptr;
    const char* unidentifiedResName = nullptr;
    std::vector<const char*> unidentifiedDesc;
    int32_t equipLocation = 0;
    int32_t slotCount = 0;
    std::vector<int32_t> params;
    int32_t classNum = 0;
};
