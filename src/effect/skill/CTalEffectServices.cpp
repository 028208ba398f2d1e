/*
 * Gives the effect handlers their common tools: launching primitives, loading textures, playing
 * sounds, finding the owner and the camera, and drawing random numbers. Where the world host, view
 * or renderer may be absent, the helpers fall back to a neutral result, so handlers can call them
 * without checking first. LaunchPrim and RoomForCopy also change state that outlives the call.
 */
#include "3dlib/CTexMgr.h"
#include "3dlib/Matrix.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/object/CEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/PrimRandom.h"
#include "effect/skill/CTalEffect.h"
#include "gamestate/GameStateHost.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <string>

// The result is kept in lastPrim, which SendMsg writes through and clears when that primitive
// reports its end. A second launch replaces it, so later messages reach the newest primitive.
CEffectPrim* CTalEffect::LaunchPrim(int kind) {
    lastPrim = LaunchEffectPrim(kind, 0.0f, 0.0f, 0.0f);
    return lastPrim;
}

// A missing name loads as the empty one, never as a null string.
CTexture* CTalEffect::GetEffectTexture(const char* name) {
    return CTexMgr::GetInstance().GetTexture(name ? name : "", 0, 0);
}

// The primitive's old array is freed with delete[], so it must be null or come from new[]. Only
// the array is freed, not the textures it points to. An empty list keeps the old textures.
void CTalEffect::SetPrimTextures(CEffectPrim* prim, std::initializer_list<const char*> names) {
    if (!prim || names.size() == 0) return;
    delete[] prim->textures;
    prim->textures = new CTexture*[names.size()];
    int i = 0;
    for (const char* name : names) prim->textures[i++] = GetEffectTexture(name);
    prim->textureCount = static_cast<int32_t>(names.size());
}

Vector3 CTalEffect::PlayerPos() {
    float player[3];
    GetPlayerPosition(player);
    return {player[0], player[1], player[2]};
}

void CTalEffect::PlayWaveAt(const char* name, float x, float y, float z) {
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host || !name) return;
    const Vector3 player = PlayerPos();
    // The name goes through one kept buffer: the host reads it during the
    // call only, and an effect's sound then takes no memory once a name as
    // long has played.
    thread_local std::string wave;
    wave.assign(name);
    // x and z are passed relative to the player, y as given. With the player at x 100, z 40, a
    // sound at x 130, z 20 is passed as 30 and -20.
    host->PlayWave(wave, x - player.x, y, z - player.z, 250.0f, 40.0f, 1.0f);
}

// Despite its name, dy is not added to pos[1]; it is the height itself.
void CTalEffect::PlayEffectWave(const char* name, float dy) const { PlayWaveAt(name, pos[0], dy, pos[2]); }

CRenderObject* CTalEffect::OwnerObject() const { return owner; }

Vector3 CTalEffect::OwnerPos() const {
    const float* at = owner ? owner->pos : pos;
    return {at[0], at[1], at[2]};
}

void CTalEffect::FollowOwner() {
    if (owner) std::copy_n(owner->pos, 3, pos);
}

// Turns the angle round, so 0 gives 180 and 270 gives -90, then 270. One turn is added at most, so
// the result is 0 to 359 for whole angles from -179 to 540. Without an owner, the angle saved by
// Init is used.
int CTalEffect::FrontHeading() const {
    const int heading = PrimToInt(180.0f - (owner ? owner->angle : ownerAngle));
    return heading < 0 ? heading + 360 : heading;
}

const Matrix& CTalEffect::CameraViewMatrix() {
    tal::WorldHost* host = tal::GetWorldHost();
    CView* view = host ? host->GetView() : nullptr;
    return view ? view->viewMatrix : kIdentityMatrix;
}

// On failure out is left untouched; StepStrAnimation relies on the result to keep its previous
// screen point.
bool CTalEffect::ProjectToScreen(const Vector3& point, Vector3& out) {
    tal::WorldHost* host = tal::GetWorldHost();
    CView* view = host ? host->GetView() : nullptr;
    if (!view || !g_renderer) return false;
    const float p[3] = {point.x, point.y, point.z};
    TLVertex v;
    g_renderer->ProjectVertex(p, view->viewMatrix, &v);
    out = {v.x, v.y, v.z};
    return true;
}

float CTalEffect::CameraLongitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    CView* view = host ? host->GetView() : nullptr;
    return view ? view->longitude : 0.0f;
}

bool CTalEffect::MinimalEffects() { return tal::GetGameStateHost().IsMinEffectOn(); }

int CTalEffect::Rand() { return tal::PrimRand(); }

// Both ends can come up: 5 and 9 give a remainder of 0 to 4, plus 5. A reversed range returns a
// and draws no number.
int CTalEffect::RandRange(int a, int b) {
    if (b < a) return a;
    return tal::PrimRand() % (b - a + 1) + a;
}

bool CTalEffect::RoomForCopy(size_t most) {
    CWorld* world = tal::CurrentWorld();
    if (!world) return false;
    // Serials whose object has left the world are dropped before counting, so ended copies free
    // their places. The new copy is not recorded here.
    std::erase_if(copySerials, [world](uint64_t serial) { return world->FindBySerial(serial) == nullptr; });
    return copySerials.size() < most;
}
