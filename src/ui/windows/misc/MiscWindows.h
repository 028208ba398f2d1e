#pragma once
// Registers the small windows of the misc folder.
void RegisterMiscWindows();
