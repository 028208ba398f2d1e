#pragma once
// An item lying on the ground: it falls when just dropped, blinks briefly
// every 2.2 s, shows its drop and grade effects and registers a pick
// rectangle of at least a minimum size, so that tiny sprites can be clicked.
#include "actor/CAbleToMakeEffect.h"

#include <array>
#include <cstdint>
#include <string>

// The record of message 4, as the packet handlers build it.
struct GroundItemRecord {
    std::array<char, 32> idText{};  // the item id as decimal text
    uint32_t groundId = 0;
    int32_t cellX = 0, cellY = 0;
    int32_t subX = 0, subY = 0;  // sixteenths of the cell
    int32_t fall = 0;
    int32_t amount = 0;
    uint8_t identified = 0;
    uint16_t extra = 0;
    uint8_t dropEffects = 0;
    uint16_t grade = 0;  // 0..5
};

class CItem : public CAbleToMakeEffect {
public:
    // The pick kind of a ground item.
    static constexpr int32_t kPickKind = 32001;

    CItem();

    CItem* AsItem() override { return this; }
    uint32_t GetListId() const override { return itemGid; }
    // The blink and the fall; the item stays until the world removes it.
    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;
    void AddToPickTree(const ScreenBox& box, float x, float y) override;

    std::string itemName;
    uint32_t itemIdShort = 0;
    uint8_t identified = 0;
    int32_t itemId = 0;
    uint32_t itemGid = 0;
    int32_t falling = 0;
    float fallSpeed = -0.6f;
    float fallStartY = 0.0f;
    int16_t itemExtra = 0;

private:
    void Appear(const GroundItemRecord& record);
};
