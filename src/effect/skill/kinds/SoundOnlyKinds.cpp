// Effects that launch no primitive: two sounds, the shout asked of the game
// mode, and the after-images left behind a moving player character.
#include "actor/CHalluPC.h"
#include "effect/skill/CTalEffect.h"
#include "world/WorldHost.h"

namespace {

// The firework sound comes back every 2001 frames.
constexpr int kSoundOnlyFireworkFrame = 300;
constexpr int kSoundOnlyFireworkLast = 2300;
constexpr int kSoundOnlyAfterImageRestart = 9998;
// Live after-images one effect keeps at most: each fades within a few dozen
// ticks, so only a runaway effect reaches this, and the world's list stays
// bounded.
constexpr size_t kSoundOnlyMaxAfterImages = 8;
constexpr int64_t kSoundOnlyShoutMsg = 165;

// The owner drawn in the colour, and on every period-th frame a fading copy
// of it in the same colour, handed to the world.
void SoundOnlyAfterImages(CTalEffect& e, float red, float green, float blue, int period) {
    e.pos[0] = red;
    e.pos[1] = green;
    e.pos[2] = blue;
    const int r = static_cast<int>(red), g = static_cast<int>(green), b = static_cast<int>(blue);
    e.TintOwner(r, g, b);
    if (e.frameCounter == kSoundOnlyAfterImageRestart) e.frameCounter = 0;
    if (e.frameCounter % period != 0) return;
    auto* source = dynamic_cast<CPc*>(e.owner);
    tal::WorldHost* host = tal::GetWorldHost();
    if (!source || !host || !e.RoomForCopy(kSoundOnlyMaxAfterImages)) return;
    auto* copy = new CBlurPC(*source);
    copy->SendMsg(&e, 0, r, g, b);
    e.copySerials.push_back(copy->serial);
    host->AddWorldObject(copy);
}

}  // namespace

void CTalEffect::ProcessSageMagicRod() {
    if (frameCounter != 0) return;
    FollowOwner();
    PlayEffectWave("effect\\sage_magic rod.wav");
}

void CTalEffect::ProcessFireworkSound() {
    // "effect\폭죽.wav", heard as at the listener.
    if (frameCounter == kSoundOnlyFireworkFrame) ListenerCue("effect\\\xc6\xf8\xc1\xd7.wav");
    if (frameCounter > kSoundOnlyFireworkLast) frameCounter = kSoundOnlyFireworkFrame - 1;
}

void CTalEffect::ProcessScreamOrFrostJoke(int variant) {
    if (frameCounter != 0) return;
    if (tal::WorldHost* host = tal::GetWorldHost())
        host->SendMsg(kSoundOnlyShoutMsg, static_cast<int8_t>(variant), 0, 0, 0);
}

void CTalEffect::ProcessAfterImages() { SoundOnlyAfterImages(*this, 155.0f, 155.0f, 255.0f, 20); }

void CTalEffect::ProcessFastAfterImages() { SoundOnlyAfterImages(*this, 225.0f, 225.0f, 255.0f, 10); }
