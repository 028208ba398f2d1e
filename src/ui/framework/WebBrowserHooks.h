#pragma once
// The window manager's hold on the embedded browsers, which live above the
// framework: the browser piece installs its registry here at start-up, and
// the manager's passes drive it (the close queue early in every input pass,
// the browsers' per-frame check after the windows', all of them closed with
// the windows). Main thread only.
namespace tal::ui {

class WebBrowserHooks {
public:
    virtual ~WebBrowserHooks() = default;
    virtual void ProcessCloseQueue() = 0;
    virtual void ProcessFrame() = 0;
    virtual void RemoveAll() = 0;
};

// Null uninstalls; the manager's passes then leave browsers alone.
void SetWebBrowserHooks(WebBrowserHooks* hooks);
WebBrowserHooks* GetWebBrowserHooks();

}  // namespace tal::ui
