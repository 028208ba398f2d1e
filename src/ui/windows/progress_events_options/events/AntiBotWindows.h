#pragma once

// Registers the captcha and bot-report window classes with the window factory.
void RegisterAntiBotWindows();
