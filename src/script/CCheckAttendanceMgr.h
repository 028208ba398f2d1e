#pragma once
// The attendance event's calendar: its first and last date (year x 10000 +
// month x 100 + day) and each day's reward. Read from
// "System/CheckAttendance.lub" while the game state is constructed.
#include "script/TableMgrFrame.h"

#include <cstdint>
#include <map>
#include <utility>

class CCheckAttendanceMgr : public tal::TableMgrFrame<CCheckAttendanceMgr> {
public:
    class lcReward {
    public:
        virtual ~lcReward() = default;
        int32_t itemId = 0;
        int32_t count = 0;
    };

    // Loads; no instance remains when the load fails.
    static bool CreateInstance() { return MakeInstance(&CCheckAttendanceMgr::Init); }

    CCheckAttendanceMgr() = default;

    // Also the reload (Reload): a second run adds its rows to what is stored.
    bool Init();

    void SetStartDate(int32_t date) { m_startDate = date; }
    void SetEndDate(int32_t date) { m_endDate = date; }
    // True when the day had no reward; a stored reward stays.
    bool AddReward(int32_t day, int32_t itemId, int32_t count);
    // (item id, count); (0, 0) for a day without a reward.
    std::pair<int32_t, int32_t> GetReward(int32_t day) const;
    bool IsInPeriod(int32_t date) const { return m_startDate <= date && date <= m_endDate; }

    int32_t m_startDate = 0;
    int32_t m_endDate = 0;
    std::map<int32_t, lcReward> m_rewards;

private:
    static int InsertCheckAttendanceConfig(lua_State* L);
    static int InsertCheckAttendanceReward(lua_State* L);
};
