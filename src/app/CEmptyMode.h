#pragma once
// The stand-in for the login and game modes until they exist: its frame
// pumps the window messages, steps the mouse, runs the higher layers' frame
// work and, when a logic tick is due (60 a second), draws an empty scene with
// the cursor; every frame ends with a 1 ms sleep.
#include "app/CMode.h"

#include <cstdint>
#include <string>

class CEmptyMode : public CMode {
public:
    explicit CEmptyMode(int type) : type_(type) {}

    void Init(const char* name) override;
    int Run() override;
    void OnUpdate() override;

    int GetType() const { return type_; }
    const std::string& GetMapName() const { return mapName_; }
    uint32_t FramesDrawn() const { return framesDrawn_; }

    // Called after each presented frame (tests and the start-up bench).
    static void SetPresentHook(void (*hook)(CEmptyMode& mode));

private:
    int type_;
    std::string mapName_;
    uint32_t framesDrawn_ = 0;
};
