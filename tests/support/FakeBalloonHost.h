#pragma once
// A stand-in for the interface's balloon windows: installs itself for its
// lifetime, keeps what each balloon was given and answers a fixed balloon
// size and screen size.
#include "app/BalloonHost.h"

#include <map>
#include <vector>

namespace tal::test {

class FakeBalloonHost : public BalloonHost {
public:
    struct Balloon {
        BalloonLook look;
        int x = 0, y = 0;
        int raised = 0;  // times brought to the top
    };

    FakeBalloonHost() { SetBalloonHost(this); }
    ~FakeBalloonHost() override { SetBalloonHost(nullptr); }
    FakeBalloonHost(const FakeBalloonHost&) = delete;
    FakeBalloonHost& operator=(const FakeBalloonHost&) = delete;

    int MakeBalloon() override {
        ++made;
        if (!canMake) return 0;
        shown[++lastNumber] = Balloon();
        return lastNumber;
    }
    bool IsBalloonShown(int balloon) override { return shown.count(balloon) != 0; }
    void BringToTop(int balloon) override {
        if (auto it = shown.find(balloon); it != shown.end()) ++it->second.raised;
    }
    void FillBalloon(int balloon, const BalloonLook& look, int& w, int& h) override {
        w = h = 0;
        if (auto it = shown.find(balloon); it != shown.end()) {
            it->second.look = look;
            w = width;
            h = height;
        }
    }
    void MoveBalloon(int balloon, int x, int y) override {
        if (auto it = shown.find(balloon); it != shown.end()) it->second.x = x, it->second.y = y;
    }
    void RemoveBalloon(int balloon) override {
        removed.push_back(balloon);
        shown.erase(balloon);
    }
    void GetScreenSize(int& w, int& h) override { w = screenWidth, h = screenHeight; }

    // The one balloon up, or null.
    const Balloon* Only() const { return shown.size() == 1 ? &shown.begin()->second : nullptr; }

    bool canMake = true;
    int width = 60, height = 20;
    int screenWidth = 640, screenHeight = 480;
    int made = 0;
    int lastNumber = 0;
    std::map<int, Balloon> shown;
    std::vector<int> removed;
};

}  // namespace tal::test
