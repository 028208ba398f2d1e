#pragma once

// Registers the window classes of this family with the window factory.
void RegisterSmallWindows();
