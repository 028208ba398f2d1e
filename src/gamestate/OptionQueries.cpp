// Option values as the data scripts answer them from OptionInfoList; -1
// ("-1" for texts) and a failed call mean "no value".
#include "gamestate/CGameState.h"
#include "script/LuaCall.h"

#include <cfloat>
#include <cmath>

int CGameState::GetOptionValue(const char* key, int defaultValue) {
    int value = -1;
    if (!CallLuaFunction(m_luaMgr.get(), "l_GetOptionValue", "s>d", key ? key : "", &value)) return defaultValue;
    return value == -1 ? defaultValue : value;
}

float CGameState::GetOptionFloat(const char* key, float defaultValue) {
    double value = -1.0;
    if (!CallLuaFunction(m_luaMgr.get(), "l_GetOptionValue", "s>l", key ? key : "", &value)) return defaultValue;
    // A value no float can hold (or no number at all) counts as none.
    if (value == -1.0 || !std::isfinite(value) || std::fabs(value) > FLT_MAX) return defaultValue;
    return static_cast<float>(value);
}

std::string CGameState::GetOptionString(const char* key, const char* defaultValue) {
    std::string value;
    const std::string fallback = defaultValue ? defaultValue : "";
    if (!CallLuaFunction(m_luaMgr.get(), "l_GetOptionValue", "s>s", key ? key : "", &value)) return fallback;
    return value == "-1" ? fallback : value;
}

int CGameState::GetDefaultOptionValue(const char* key, int fallback) {
    int value = -1;
    if (!CallLuaFunction(m_luaMgr.get(), "l_GetDefaultOptionValue", "s>d", key ? key : "", &value)) return fallback;
    return value == -1 ? fallback : value;
}
