/*
 * Gives all callers one shared session, created on the first call.
 */
#include "mode/login/LoginSession.h"

namespace tal {

LoginSession& GetLoginSession() {
    static LoginSession session;
    return session;
}

}  // namespace tal
