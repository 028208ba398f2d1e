#pragma once
// Window 7: the load bar under the loading picture while a map loads. The
// picture is shown by the window manager behind the windows.
#include "ui/framework/UIFrameWnd.h"

#include <cstddef>
#include <string>
#include <vector>

class UIBarGraph2;

class UILoadingWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 7;
    static constexpr int kMsgPercent = 17;

    ~UILoadingWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    float Percent() const;
    const std::string& PictureName() const { return picture; }

    // Which picture the next load shows: the airplane's while the flag is
    // set, a random one of the list while the random option is on, else the
    // list's entries in turn with the first picture after each round.
    static std::string NextPicture(const std::vector<std::string>& list);
    static void SetAirplane(bool on) { airplane = on; }
    static bool Airplane() { return airplane; }
    static void SetRandomPictures(bool on) { randomPictures = on; }
    static bool RandomPictures() { return randomPictures; }
    static void ResetPictureTurn() { pictureTurn = 0; }

    UIBarGraph2* bar = nullptr;  // owned as a child
    std::string picture;

private:
    static inline bool airplane = false;
    static inline bool randomPictures = false;
    static inline size_t pictureTurn = 0;
};
