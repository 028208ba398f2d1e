#pragma once
// Registers the party booking and store search windows.
void RegisterBookingWindows();
