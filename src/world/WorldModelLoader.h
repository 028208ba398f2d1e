#pragma once
// The far models of a map, read on a thread of their own, nearest first,
// while the map is already playable. The thread only reads model files (no
// textures, no drawing device, no world): each read model goes into a queue
// from which the main thread takes a few each tick, making the textures and
// the instance there. The loader is shared between the world and its thread,
// so a world that gives up waiting for a stuck load can go without it.
#include "resource/C3dWorldRes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class C3dModelRes;

namespace tal {

class WorldModelLoader : public std::enable_shared_from_this<WorldModelLoader> {
public:
    // A model record left for the loader and its distance from the player.
    struct Deferred {
        float distance = 0.0f;
        RswModel record;
    };
    // A read model, ready for the main thread.
    struct Loaded {
        RswModel record;
        C3dModelRes* model = nullptr;
    };
    // Gets a model resource by file name; CResMgr by default.
    using Fetch = std::function<C3dModelRes*(const std::string& name)>;

    explicit WorldModelLoader(std::vector<Deferred> deferred, Fetch fetch = nullptr);
    ~WorldModelLoader();
    WorldModelLoader(const WorldModelLoader&) = delete;
    WorldModelLoader& operator=(const WorldModelLoader&) = delete;

    // Starts the thread; false when none could be made (nothing ran).
    bool Start();
    // The thread's body: sorts the records nearest first and reads each.
    void Run();
    // Stops after the model being read.
    void Cancel() { cancel_ = true; }
    // True once the body has ended; waits at most ms.
    bool WaitFor(uint32_t ms);
    // Lets a thread that did not end in time finish on its own.
    void Abandon();
    // The nearest model read and not taken yet; false when none (main thread).
    bool TakeNext(Loaded& out);
    int32_t PendingCount() const { return pending_.load(); }

private:
    std::vector<Deferred> deferred_;
    Fetch fetch_;
    std::atomic<bool> cancel_{false};
    std::atomic<int32_t> pending_{0};
    mutable std::mutex mutex_;
    std::condition_variable endedSignal_;
    bool ended_ = false;
    std::deque<Loaded> ready_;
    std::thread thread_;
};

}  // namespace tal
