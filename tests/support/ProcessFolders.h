#pragma once
// Folders of this test process alone. ctest runs many programs at once in
// the same working folder; the main moves each into a fresh folder, with its
// own temp folder (TMPDIR) and settings folder (XDG_CONFIG_HOME), so that no
// file one process writes is read by another. All go when the process ends.
#include <string>

namespace tal::test {

// Called once by the test programs' main, before any test.
void MakeProcessFolders();
void RemoveProcessFolders();

// Back into the process's working folder (after a suite that left another).
void EnterProcessWorkFolder();

// The settings folder every test starts with, and its emptying after a test.
const std::string& ProcessConfigHome();
void EmptyProcessConfigHome();
// The working folder the process was started in (the build's test folder),
// where frames that differ from their golden are left for a look.
const std::string& StartFolder();

}  // namespace tal::test
