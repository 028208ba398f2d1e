/*
 * Holds one replaceable callback and passes the link state to it, doing nothing while none is
 * installed.
 */
#include "contents/twitter/SnsWindowLink.h"

namespace tal::twitter {

namespace {
LinkedSetter& Setter() {
    static LinkedSetter setter;
    return setter;
}
}  // namespace

void SetLinkedSetter(LinkedSetter setter) { Setter() = std::move(setter); }

void SetSnsWindowLinked(bool linked) {
    if (Setter()) Setter()(linked);
}

}  // namespace tal::twitter
