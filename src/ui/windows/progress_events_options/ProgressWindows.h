#pragma once
// Installs the window classes of the progress and event family with the
// window factory (start-up, and tests that need them).
void RegisterProgressWindows();
