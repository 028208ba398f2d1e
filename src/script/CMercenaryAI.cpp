/*
 * Runs a companion's AI script in a Lua state of its own and ticks it. LoadScript replaces the
 * state and runs the file once, which defines the globals; ProcessAI then handles pending host
 * states and calls the script at a limited rate. A failed call closes the state, and later ticks
 * skip the script until LoadScript is called again. Lua failures go through ReportError, which
 * takes the message off the stack and stays quiet until a call has succeeded.
 */
#include "script/CMercenaryAI.h"

#include "foundation/MessageFormat.h"
#include "foundation/UserNotice.h"
#include "platform/Clock.h"
#include "script/AIFunctions.h"
#include "script/CompanionAIHost.h"
#include "script/LuaAccess.h"
#include "script/LuaSandbox.h"

#include <lua.hpp>

namespace {

constexpr char kErrorCaption[] = "AI.lua error";
// The error text went through a 1,024-byte buffer with its terminator.
constexpr size_t kErrorText = 1023;
constexpr int kFedPending = 29;
constexpr uint32_t kFedPause = 3000;

}  // namespace

CMercenaryAI::CMercenaryAI(int kind) : m_kind(kind) {}

CMercenaryAI::~CMercenaryAI() { Close(); }

// May be called repeatedly. m_errorShown is left as it is, so reloading the same broken script
// does not raise another box.
void CMercenaryAI::Close() {
    if (m_state) lua_close(m_state);
    m_state = nullptr;
    m_scriptLoaded = false;
}

void CMercenaryAI::RegisterAIFunctions() {
    if (m_state) tal::ai::RegisterAIFunctions(m_state, m_kind);
}

int CMercenaryAI::LoadScript(const std::string& path) {
    if (path.empty()) return 1;
    // An empty path has returned by now and leaves a running script untouched; with any other path
    // the old script is gone, even if the new one fails.
    Close();
    m_state = luaL_newstate();
    if (!m_state) return 2;
    // Every script file lives under AI (AI/USER_AI included).
    tal::lua::OpenScriptLibs(m_state, {"AI"});
    // Must come before the script runs, since its top-level code may already call these functions.
    RegisterAIFunctions();
    int status = tal::lua::LoadScriptFile(m_state, path);
    // The load leaves the compiled chunk on the stack and this call runs it. Whichever of the two
    // fails leaves its message on top, where ReportError expects it.
    if (status == 0) status = lua_pcall(m_state, 0, 0, 0);
    if (status == 0) {
        m_scriptLoaded = true;
        return 0;
    }
    ReportError();
    return 3;
}

int CMercenaryAI::ProcessAI(uint32_t companionId) {
    tal::CompanionAIHost& host = tal::GetCompanionAIHost();
    tal::AIActor actor;
    if (!host.FindActor(companionId, actor)) return 0;
    if (actor.state == 2 || actor.state == 7) {
        if (!actor.motionFinished) return 0;
        host.ResetActorState(companionId);
    }

    const uint32_t now = tal::platform::TimeGetTime();
    // A start of 0 means that no pause is running. A fed pause begun at 10000 ends on the first
    // tick at 13001 or later; other pending states leave the length at 0, so they end as soon as
    // the clock has moved on.
    if (m_pauseStart == 0) {
        const int pending = host.GetPendingState(m_kind);
        if (m_kind == tal::kHomunculusAI && pending != 0) {
            m_pauseStart = now;
            if (pending == kFedPending) {
                const int job = host.GetHomunJob();
                host.PlayAction(companionId, job >= 6048 && job <= 6052 ? 48 : 56, 4);
                m_pauseLength = kFedPause;
            }
            return 0;
        }
    } else if (now - m_pauseStart > m_pauseLength) {
        host.ResetActorState(companionId);
        // Cleared together with the pause, or the next tick would find the same pending state and
        // start over.
        host.SetPendingState(m_kind, 0);
        m_pauseStart = 0;
        m_pauseLength = 0;
    }

    // The unsigned difference stays right when the millisecond clock wraps around to 0.
    if (now - m_lastCall < kCallInterval) return 0;
    m_lastCall = now;
    if (!m_state) return 0;
    if (!m_scriptLoaded) {
        // The load has been reported; calling the missing AI would only
        // report that again. The next tick loads the script afresh.
        Close();
        return 1;
    }

    // The function goes on the stack before its argument. If the script defined no AI, calling the
    // nil fails inside lua_pcall and is reported like any other script error.
    tal::lua::RawGetGlobal(m_state, "AI");
    lua_pushnumber(m_state, companionId);
    if (lua_pcall(m_state, 1, 0, 0) == 0) {
        m_errorShown = false;
        return 0;
    }
    // Must precede Close, because the message lives in the state.
    ReportError();
    Close();
    return 1;
}

// Without a state the number is dropped, not kept for the next script.
void CMercenaryAI::SetMyEnumy(int number) {
    if (!m_state) return;
    // Raw, so that a script's guard on its globals cannot raise out here.
    lua_pushstring(m_state, "MyEnumy");
    lua_pushnumber(m_state, number);
    lua_rawset(m_state, LUA_GLOBALSINDEX);
}

void CMercenaryAI::ReportError() {
    const char* error = lua_tostring(m_state, -1);
    std::string text = std::string(error ? error : "(error object is not a string)") + "\n";
    // Popped only after the text was copied, since Lua may free the string afterwards, and before
    // the early return, so that unshown errors do not pile up on the stack.
    lua_pop(m_state, 1);
    if (m_errorShown) return;
    m_errorShown = true;
    tal::CutText(text, kErrorText);
    tal::NoticeBox(kErrorCaption, text, 0);
}
