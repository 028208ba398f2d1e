#pragma once
// The lifetime in processed frames of every skill-effect id: a table of ids
// 0..1933, and an id's own number for every other id.

namespace tal {

// Ids past the table live their own number of frames; negative ids, which
// no launch accepts, 0.
int TalEffectLifeTime(int effectId);

}  // namespace tal
