#pragma once
// XDG_CONFIG_HOME as the process found it. A test that points the settings
// at a folder of its own puts this value back instead of removing it: with
// none at all every later test of the same process would read and write the
// user's own settings under ~/.config.
#include <cstdlib>
#include <optional>
#include <string>

namespace tal::test {
namespace detail {

// Read before main, ahead of any test's setenv.
inline const std::optional<std::string> kStartConfigHome = []() -> std::optional<std::string> {
    const char* value = std::getenv("XDG_CONFIG_HOME");
    return value ? std::optional<std::string>(value) : std::nullopt;
}();

}  // namespace detail

inline void RestoreConfigHome() {
    if (detail::kStartConfigHome)
        ::setenv("XDG_CONFIG_HOME", detail::kStartConfigHome->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace tal::test
