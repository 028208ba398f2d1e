/*
 * Keeps two maps in step, serial to effect and effect to serial, so either can be looked up from
 * the other. The constructor of EffectSerial fills both and its destructor empties both.
 */
#include "world/EffectSerial.h"

#include <unordered_map>

namespace tal {
namespace {

struct EffectSerialTable {
    uint64_t last = 0;
    std::unordered_map<uint64_t, CEffect*> bySerial;
    std::unordered_map<const CEffect*, uint64_t> byEffect;
};

// Made on first use and never destroyed: effects held by other statics may
// outlive any destruction order.
EffectSerialTable& SerialTable() {
    static auto* table = new EffectSerialTable;
    return *table;
}

}  // namespace

EffectSerial::EffectSerial(CEffect* effect) {
    EffectSerialTable& table = SerialTable();
    // Counting up before use makes the first serial 1, which leaves 0 free to mean no effect.
    value_ = ++table.last;
    table.bySerial[value_] = effect;
    table.byEffect[effect] = value_;
}

EffectSerial::~EffectSerial() {
    EffectSerialTable& table = SerialTable();
    auto it = table.bySerial.find(value_);
    if (it == table.bySerial.end()) return;
    // This goes first because it reads the effect's address from the entry that the next line
    // erases.
    table.byEffect.erase(it->second);
    table.bySerial.erase(it);
}

uint64_t GetEffectSerial(const CEffect* effect) {
    if (!effect) return 0;
    const EffectSerialTable& table = SerialTable();
    auto it = table.byEffect.find(effect);
    return it == table.byEffect.end() ? 0 : it->second;
}

CEffect* FindEffectBySerial(uint64_t serial) {
    const EffectSerialTable& table = SerialTable();
    auto it = table.bySerial.find(serial);
    return it == table.bySerial.end() ? nullptr : it->second;
}

}  // namespace tal
