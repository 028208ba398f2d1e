#pragma once
// A re-entrant lock: the same thread may enter it again while holding it.
#include <mutex>

namespace tal::platform {

class CriticalSection {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

}  // namespace tal::platform
