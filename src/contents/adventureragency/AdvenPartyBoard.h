#pragma once
// What the party board manager asks of the board window (window 324) beyond
// its window messages. The board window is not built yet: window 324 is a
// placeholder, so these calls reach only a window that implements this.
#include <cstdint>

#include "contents/adventureragency/CAdvenPartyInfo.h"

namespace tal::partyboard {

class AdvenPartyBoard {
public:
    virtual ~AdvenPartyBoard() = default;
    // A list reply's non-zero "totalPage".
    virtual void SetPageTotal(int32_t total) = 0;
    // UIAdvenPartyBoardWnd::SetMyRecruitment: shows the record in the own row,
    // then the recruiting state on.
    virtual void SetMyRecruitment(const CAdvenPartyInfo& record) = 0;
    virtual void SetRecruitingState(bool recruiting) = 0;
    // UIButton::Show(0) on the stop control (395).
    virtual void HideStopControl() = 0;
};

inline constexpr int kBoardWindowId = 324;
inline constexpr int kBoardListArrived = 60;  // window message: redraw the rows from the list
inline constexpr int kControlNotice = 6;      // window message: a control was used
inline constexpr int kRefreshControl = 400;
inline constexpr int kStopControl = 395;

}  // namespace tal::partyboard
