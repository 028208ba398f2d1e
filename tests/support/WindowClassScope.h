#pragma once
// Window classes registered while a scope lives are unregistered when it
// ends: one fixture's registrations would otherwise change what the next
// fixture's windows make (a stock window rebuilding a list, say).
#include "ui/framework/UIWindowMgr.h"

#include <array>

namespace tal::test {

class WindowClassScope {
public:
    WindowClassScope() {
        for (int id = 0; id < UIWindowMgr::kWindowIdCount; ++id)
            before_[static_cast<size_t>(id)] = UIWindowMgr::HasWindowClass(id);
    }
    ~WindowClassScope() {
        for (int id = 0; id < UIWindowMgr::kWindowIdCount; ++id)
            if (!before_[static_cast<size_t>(id)]) UIWindowMgr::RegisterWindowClass(id, nullptr);
    }
    WindowClassScope(const WindowClassScope&) = delete;
    WindowClassScope& operator=(const WindowClassScope&) = delete;

private:
    std::array<bool, UIWindowMgr::kWindowIdCount> before_{};
};

}  // namespace tal::test
