/*
 * Answers each balloon call with nothing, zero or false until a real host is installed.
 * GetBalloonHost falls back to this base, so callers need no null check; the installed pointer is
 * not owned.
 */
#include "app/BalloonHost.h"

namespace tal {
namespace {

BalloonHost g_none;
BalloonHost* g_host = nullptr;

}  // namespace

int BalloonHost::MakeBalloon() { return 0; }
bool BalloonHost::IsBalloonShown(int) { return false; }
void BalloonHost::BringToTop(int) {}
void BalloonHost::FillBalloon(int, const BalloonLook&, int& w, int& h) { w = h = 0; }
void BalloonHost::MoveBalloon(int, int, int) {}
void BalloonHost::RemoveBalloon(int) {}
void BalloonHost::GetScreenSize(int& w, int& h) { w = h = 0; }

void SetBalloonHost(BalloonHost* host) { g_host = host; }
BalloonHost& GetBalloonHost() { return g_host ? *g_host : g_none; }

}  // namespace tal
