#pragma once
// A modal box runs frames, and frames receive packets. While a packet
// handler runs, the packet lies in the receive queue that the next take may
// move: a modal run then would read on from freed bytes. The gate holds
// modal boxes while handlers run: a message box waits in a short queue and
// opens once the handlers are done; any other modal run is refused. It also
// knows when a modal run began, so that windows made since then (none of
// which can be on the stack of the box's caller) may be freed at once.
#include "ui/framework/UIWindowMgr.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

class UIModalGate {
public:
    using BoxAnswer = std::function<void(int answer)>;
    static constexpr size_t kMaxQueuedBoxes = 8;

    static UIModalGate& Get();

    // Held for the length of one packet's handling (nests).
    class Hold {
    public:
        Hold() { ++Get().holdDepth_; }
        ~Hold() { --Get().holdDepth_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    bool Held() const { return holdDepth_ > 0; }

    // Queues a modal message box; `then` gets its answer once it closed
    // (kModalBusy when another modal box kept it from opening). False when
    // the queue is full: the box is dropped and `then` is not called.
    bool Queue(const UIWindowMgr::MessageBoxArgs& args, BoxAnswer then = {}, uint8_t keepText = 0);
    // Opens the queued boxes in turn; nothing while held or while a modal box runs.
    void OpenQueued(UIWindowMgr& windows);
    // Hands each queued box the answer without showing it (a run without a player).
    void AnswerQueued(int answer);
    void Clear() { queued_.clear(); }
    size_t QueuedCount() const { return queued_.size(); }
    const UIWindowMgr::MessageBoxArgs* QueuedArgs(size_t i) const {
        return i < queued_.size() ? &queued_[i].args : nullptr;
    }

    // Modal runs: the serial number of the outermost one's box; -1 when none runs.
    void BeginModalRun(int boxSerial);
    void EndModalRun();
    int ModalStartSerial() const { return runDepth_ > 0 ? startSerial_ : -1; }

    // The receive loop entered from inside a handler, and refused: 0 in a sound run.
    uint32_t reentriesRefused = 0;

private:
    struct Box {
        UIWindowMgr::MessageBoxArgs args;
        uint8_t keepText = 0;
        BoxAnswer then;
    };
    std::deque<Box> queued_;
    int holdDepth_ = 0;
    int runDepth_ = 0;
    int startSerial_ = 0;
};
