// Window classes a test registered: the factory would otherwise make a later
// test's windows from them (a game mode opening a chat window, say).
#include "support/StateReset.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <array>

namespace {

std::array<bool, UIWindowMgr::kWindowIdCount> registeredAtStart{};

[[maybe_unused]] const bool added = tal::test::AddStateReset(
    tal::test::ResetAfter::kTest,
    [] {
        for (int id = 0; id < UIWindowMgr::kWindowIdCount; ++id)
            if (!registeredAtStart[static_cast<size_t>(id)]) UIWindowMgr::RegisterWindowClass(id, nullptr);
        // The drag host, which would be left pointing into a fixture that is gone.
        tal::ui::SetDragHost(nullptr);
    },
    [] {
        for (int id = 0; id < UIWindowMgr::kWindowIdCount; ++id)
            registeredAtStart[static_cast<size_t>(id)] = UIWindowMgr::HasWindowClass(id);
    });

}  // namespace
