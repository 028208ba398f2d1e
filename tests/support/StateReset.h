#pragma once
// Process-wide state that one test would otherwise hand on to the next test
// of the same process (settings, message texts, item tables, the replay list,
// window classes, ...), put back to how the process started by the test
// programs' main. Each library's resets live in resets/ and are linked into
// exactly the programs that link that library.
namespace tal::test {

enum class ResetAfter {
    kTest,   // after every test, its fixture torn down
    kSuite,  // after a suite: some suites load the state once for all their tests
};

// Registers a reset, and optionally a step that notes the start state before
// the first test; returns true so that it can initialise a static.
bool AddStateReset(ResetAfter when, void (*reset)(), void (*noteStart)() = nullptr);

// What the main runs after each test and after each suite.
void ResetAfterTest();
void ResetAfterSuite();

}  // namespace tal::test
