#pragma once
// What the mode's balloon text needs of the interface above the shell: the
// one tool-tip window, made, filled, placed and removed through the window
// manager. A balloon is known by the number the host gave it; once the window
// manager has deleted that window (every window removed at a mode's end or a
// reset), the number names nothing and every call on it does nothing. The
// controls install their side at start-up; this base makes no balloon.
// Main thread only.
#include <cstdint>
#include <string>

namespace tal {

// What a balloon shows: the text in lines of at most wrapBytes bytes, the
// text colour as 0x00BBGGRR, the box behind it as ARGB and the balloon's
// coded-text flag.
struct BalloonLook {
    std::string text;
    int wrapBytes = 35;
    uint32_t textColour = 0xFFFFFF;
    uint32_t boxColour = 0;
    uint8_t codedText = 0;
};

class BalloonHost {
public:
    virtual ~BalloonHost() = default;

    // A balloon of 8 x 8 added to the window manager; 0 when none can be made.
    virtual int MakeBalloon();
    // Whether the balloon is still among the window manager's windows and not
    // on its way out.
    virtual bool IsBalloonShown(int balloon);
    virtual void BringToTop(int balloon);
    // Fills the balloon; it takes the size its lines need, answered in w and h.
    virtual void FillBalloon(int balloon, const BalloonLook& look, int& w, int& h);
    virtual void MoveBalloon(int balloon, int x, int y);
    // Off the screen; the window manager deletes it at its next input pass.
    virtual void RemoveBalloon(int balloon);
    // The size of the screen the windows are placed on.
    virtual void GetScreenSize(int& w, int& h);
};

// Null uninstalls.
void SetBalloonHost(BalloonHost* host);
BalloonHost& GetBalloonHost();

}  // namespace tal
