// The main of every test program: GoogleTest's, run in folders of the
// process's own, with the process-wide state put back between tests.
#include "platform/Registry.h"
#include "support/ConfigHome.h"
#include "support/ProcessFolders.h"
#include "support/StateReset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace tal::test {
namespace {

struct Reset {
    ResetAfter when;
    void (*reset)();
    void (*noteStart)();
};

// Filled while statics are made, before main.
std::vector<Reset>& Resets() {
    static std::vector<Reset> resets;
    return resets;
}

// The time zone the process was started in: a test that sets its own would
// move every later test's local times.
std::optional<std::string>& StartTimeZone() {
    static std::optional<std::string> zone;
    return zone;
}

void NoteTimeZone() {
    if (const char* zone = std::getenv("TZ")) StartTimeZone() = zone;
}

void RestoreTimeZone() {
    if (StartTimeZone())
        ::setenv("TZ", StartTimeZone()->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

void RunResets(ResetAfter when) {
    for (const Reset& r : Resets())
        if (r.when == when) r.reset();
}

class StateResetListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ResetAfterTest(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { ResetAfterSuite(); }
};

}  // namespace

bool AddStateReset(ResetAfter when, void (*reset)(), void (*noteStart)()) {
    Resets().push_back({when, reset, noteStart});
    return true;
}

void ResetAfterTest() {
    // Settings a test saved without a folder of its own go with it.
    RestoreConfigHome();
    EmptyProcessConfigHome();
    platform::ReloadRegistry();
    RestoreTimeZone();
    RunResets(ResetAfter::kTest);
}

void ResetAfterSuite() {
    EnterProcessWorkFolder();
    RunResets(ResetAfter::kSuite);
}

}  // namespace tal::test

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    tal::test::MakeProcessFolders();
    tal::test::NoteTimeZone();
    for (const auto& r : tal::test::Resets())
        if (r.noteStart) r.noteStart();
    ::testing::UnitTest::GetInstance()->listeners().Append(new tal::test::StateResetListener);
    const int result = RUN_ALL_TESTS();
    tal::test::RemoveProcessFolders();
    return result;
}
