#pragma once
// Seam: the SNS window's connect check box (UIConnectTwitterWnd::SetLinked),
// which that window installs when its family is built; until then nothing
// is checked.
#include <functional>

namespace tal::twitter {

using LinkedSetter = std::function<void(bool linked)>;
void SetLinkedSetter(LinkedSetter setter);
// The open SNS window's box to match the link state; nothing without one.
void SetSnsWindowLinked(bool linked);

}  // namespace tal::twitter
