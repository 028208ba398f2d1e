#pragma once
// Installs the window classes of the item family with the window factory
// (start-up, and tests that need them).
void RegisterItemFamilyWindows();
