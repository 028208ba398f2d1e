/*
 * Keeps one process-wide converter together with the address of its installer. A later install
 * replaces both, so a clear from the earlier owner no longer matches and leaves the newer
 * converter in place.
 */
#include "ui/controls/ChatTextConversion.h"

#include <utility>

namespace tal::ui {
namespace {

struct Installed {
    const void* owner = nullptr;
    ChatTextConverter convert;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

void SetChatTextConverter(const void* owner, ChatTextConverter converter) {
    Current() = {owner, std::move(converter)};
}

void ClearChatTextConverter(const void* owner) {
    if (Current().owner == owner) Current() = {};
}

bool HasChatTextConverter() { return static_cast<bool>(Current().convert); }

std::string ConvertChatText(const std::string& text) {
    const Installed& installed = Current();
    return installed.convert ? installed.convert(text) : text;
}

}  // namespace tal::ui
