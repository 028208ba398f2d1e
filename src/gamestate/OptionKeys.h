#pragma once
// Two option keys are message texts, so a service that translates them keeps
// those options under its own words.
#include "script/MsgStr.h"

#include <string>

namespace tal {

inline std::string ZoomOptionKey() { return GetMsgStringEntry(3513); }
inline std::string EmblemFrameOptionKey() { return GetMsgStringEntry(3526); }

}  // namespace tal
