#pragma once
// Small lookups shared by everything that stacks character layers.
#include "resource/CActRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"

#include <string>

namespace tal {

// Two motions hang on each other when both have anchors and their first
// anchors carry the same attribute.
inline bool LayerAnchorsMatch(const CActMotion* a, const CActMotion* b) {
    return a && b && !a->attachPoints.empty() && !b->attachPoints.empty() &&
           a->attachPoints[0].attribute == b->attachPoints[0].attribute;
}

// The colour table of a palette file; null when it is not there.
inline const void* LayerNamedPalette(const std::string& name) {
    const auto* pal = dynamic_cast<const CPaletteRes*>(CResMgr::GetInstance().GetByName(name));
    return pal ? pal->converted : nullptr;
}

}  // namespace tal
