#pragma once
// Where an interface image is found: in the chosen skin, in the language's
// folder or under "UI\", else where its path says.
#include <functional>
#include <string>

// What the resolver asks the layers above it; unset members answer "none".
struct UiPathSources {
    // The chosen skin's folder (ending with '\', the skin unpacked) while a
    // skin is chosen and the game mode runs; empty otherwise.
    std::function<std::string()> skinFolder;
    // CLanguage::LocalizePath.
    std::function<std::string(const std::string&)> localizePath;
    int serviceType = 0;
};

void SetUiPathSources(UiPathSources sources);

// path begins with the interface folder's prefix "유저인터페이스\" (15 bytes).
std::string ResolveUiPath(const std::string& path);
