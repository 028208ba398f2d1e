#pragma once
// The client's built-in per-skill effect tables: the caster and target
// effects by skill id, and the result and cast answers {effect id, motion}
// for ranges of skill ids (sorted, not overlapping).
#include <span>

namespace tal {

struct SkillEffectEntry {
    int skillId;
    int effectId;
};

struct SkillEffectRange {
    int first;
    int last;
    int effectId;
    int motion;
};

std::span<const SkillEffectEntry> CasterEffectEntries();
std::span<const SkillEffectEntry> TargetEffectEntries();
std::span<const SkillEffectRange> ResultKindRanges();
std::span<const SkillEffectRange> CastKindRanges();

}  // namespace tal
