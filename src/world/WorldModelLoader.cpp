/*
 * Reads model files on a second thread and hands them over through a locked queue. Start launches
 * Run, which sorts the records and queues each usable model; TakeNext empties the queue from the
 * other side. An owner that stops early calls Cancel, then WaitFor, and Abandon if the wait ran
 * out.
 */
#include "world/WorldModelLoader.h"

#include "3dlib/C3dModelRes.h"
#include "foundation/Log.h"
#include "resource/CResMgr.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tal {

WorldModelLoader::WorldModelLoader(std::vector<Deferred> deferred, Fetch fetch)
    : deferred_(std::move(deferred)), fetch_(std::move(fetch)) {
    // The default fetch runs on the loader's thread. A resource of another type casts to null,
    // which Run skips.
    if (!fetch_)
        fetch_ = [](const std::string& name) {
            return dynamic_cast<C3dModelRes*>(CResMgr::GetInstance().Get(name.c_str()));
        };
}

WorldModelLoader::~WorldModelLoader() {
    // Only the thread's own last reference can end here while it runs; it
    // has then returned from Run and may go.
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

// A shared_ptr must already own the loader, or shared_from_this throws an exception that is not
// caught here.
bool WorldModelLoader::Start() {
    try {
        // The thread keeps the loader alive for as long as it runs.
        thread_ = std::thread([self = shared_from_this()] { self->Run(); });
    } catch (const std::system_error& e) {
        Logf("No thread for the map's far models (%s): they load now.", e.what());
        return false;
    }
    return true;
}

void WorldModelLoader::Run() {
    C3dModelRes::DeferTexturesOnThisThread(true);
    // Stable, so records at equal distance keep the order they were given in.
    std::stable_sort(deferred_.begin(), deferred_.end(),
                     [](const Deferred& a, const Deferred& b) { return a.distance < b.distance; });
    for (const Deferred& entry : deferred_) {
        // Checked between models; a cancelled run still reaches the end and sets ended_, so
        // WaitFor succeeds.
        if (cancel_) break;
        C3dModelRes* model = fetch_(entry.record.modelFile);
        // Records without a usable model are skipped here already.
        if (model && !model->nodes.empty() && (model->majorVersion == 1 || model->majorVersion == 2)) {
            std::lock_guard<std::mutex> hold(mutex_);
            ready_.push_back({entry.record, model});
            ++pending_;
        }
        std::this_thread::yield();
    }
    C3dModelRes::DeferTexturesOnThisThread(false);
    std::lock_guard<std::mutex> hold(mutex_);
    ended_ = true;
    endedSignal_.notify_all();
}

bool WorldModelLoader::WaitFor(uint32_t ms) {
    std::unique_lock<std::mutex> hold(mutex_);
    const bool ended = endedSignal_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return ended_; });
    hold.unlock();
    // ended_ is set last in Run, so this join waits just for the thread to unwind.
    if (ended && thread_.joinable()) thread_.join();
    return ended;
}

void WorldModelLoader::Abandon() {
    cancel_ = true;
    if (thread_.joinable()) thread_.detach();
}

bool WorldModelLoader::TakeNext(Loaded& out) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (ready_.empty()) return false;
    out = std::move(ready_.front());
    ready_.pop_front();
    --pending_;
    return true;
}

}  // namespace tal
