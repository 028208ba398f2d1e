/*
 * Holds the one installed hook pointer, without owning it, null until set.
 */
#include "ui/framework/WebBrowserHooks.h"

namespace tal::ui {

namespace {
WebBrowserHooks* g_hooks = nullptr;
}

void SetWebBrowserHooks(WebBrowserHooks* hooks) { g_hooks = hooks; }
WebBrowserHooks* GetWebBrowserHooks() { return g_hooks; }

}  // namespace tal::ui
