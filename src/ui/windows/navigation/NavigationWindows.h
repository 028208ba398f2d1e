/*
 * Offers the single call that makes the navigation windows available.
 */
#pragma once

void RegisterNavigationWindows();
