#include "ui/framework/UIModalGate.h"

#include "foundation/Log.h"

#include <utility>

UIModalGate& UIModalGate::Get() {
    static UIModalGate gate;
    return gate;
}

bool UIModalGate::Queue(const UIWindowMgr::MessageBoxArgs& args, BoxAnswer then, uint8_t keepText) {
    // A server repeating a notice fills no more than a few boxes.
    if (queued_.size() >= kMaxQueuedBoxes) {
        static bool told = false;
        if (!told) tal::Logf("ui: message boxes waiting to open are full; more are dropped");
        told = true;
        return false;
    }
    queued_.push_back({args, keepText, std::move(then)});
    return true;
}

void UIModalGate::OpenQueued(UIWindowMgr& windows) {
    // One box at a time: a box opened by the frames of another waits until
    // that one is answered.
    while (!queued_.empty() && !Held() && !windows.GetModal()) {
        Box box = std::move(queued_.front());
        queued_.pop_front();
        const UIWindowMgr::MessageBoxArgs& a = box.args;
        const int answer =
            windows.MessageBox(a.text, a.kind, a.flags, 0, a.timeoutMs, a.caption, a.width, a.height, box.keepText);
        if (box.then) box.then(answer);
    }
}

void UIModalGate::AnswerQueued(int answer) {
    while (!queued_.empty()) {
        Box box = std::move(queued_.front());
        queued_.pop_front();
        if (box.then) box.then(answer);
    }
}

void UIModalGate::BeginModalRun(int boxSerial) {
    if (runDepth_++ == 0) startSerial_ = boxSerial;
}

void UIModalGate::EndModalRun() {
    if (runDepth_ > 0) --runDepth_;
}
