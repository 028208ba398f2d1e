#pragma once
// The controls' side of the mode's balloon text: a transparent balloon
// window in the window manager, known to the mode by the window's serial
// number. Installed with the control kit.
#include "app/BalloonHost.h"

class UITransBalloonText;

namespace tal::ui {

class ModeBalloonHost : public BalloonHost {
public:
    int MakeBalloon() override;
    bool IsBalloonShown(int balloon) override;
    void BringToTop(int balloon) override;
    void FillBalloon(int balloon, const BalloonLook& look, int& w, int& h) override;
    void MoveBalloon(int balloon, int x, int y) override;
    void RemoveBalloon(int balloon) override;
    void GetScreenSize(int& w, int& h) override;

    // The balloon window of a number while the window manager lists it; null
    // once it is deleted or queued for deletion.
    static UITransBalloonText* Find(int balloon);
};

}  // namespace tal::ui
