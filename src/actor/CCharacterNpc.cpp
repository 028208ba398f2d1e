/*
 * Draws an NPC from character parts. Appear and walk messages go to CGameActor first, then their
 * record's look words are copied into a CCharacterRender, which some of the messages create on
 * demand. Render hands the current action, frame and position to that composer, takes its quads to
 * the renderer and registers the figure for picking.
 */
#include "actor/CCharacterNpc.h"

#include "3dlib/renderer/CRenderer.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "actor/ActorRecords.h"
#include "actor/CCharacterRender.h"
#include "gamestate/CharacterQueries.h"

#include <algorithm>

namespace {

// The stand record's hair word; the walk record carries its look words
// later, behind its start time and path.
constexpr int kLayoutAHead = 9;

}  // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// CCharacterRender, which the header merely declares.
CCharacterNpc::CCharacterNpc() = default;
CCharacterNpc::~CCharacterNpc() = default;

// Serves both record kinds through the offsets in at. Position, job and sex come from the actor
// itself, so the base class must have handled the message before this runs.
void CCharacterNpc::Fill(const int32_t* w, const LookLayout& at) {
    CCharacterRender& c = *characterRender;
    std::copy(pos, pos + 3, c.position);
    c.job = job;
    c.sex = sex;
    c.head = w[at.head];
    c.bodyPalette = w[at.bodyPalette];
    c.headPalette = w[at.headPalette];
    c.bottom = w[at.bottom];
    c.top = w[at.top];
    c.middle = w[at.middle];
    c.SetRobe(w[at.robe]);
    c.costume = w[at.costume];
}

int64_t CCharacterNpc::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    // The numbers fill LookLayout by position: head, bottom, top, middle, headPalette,
    // bodyPalette, robe, costume. In a stand record the robe is therefore word 28, in a walk
    // record word 29.
    static constexpr LookLayout kStand{kLayoutAHead, 12, 19, 20, 21, 22, 28, 30};
    static constexpr LookLayout kWalk{11, 14, 20, 21, 22, 23, 29, 31};
    switch (msg) {
        case 3:
        case 4: {
            // Calls CGameActor directly, passing over CNpc's own handling, which serves just the
            // messages in the default branch.
            CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
            const auto* record = reinterpret_cast<const StandRecord*>(static_cast<intptr_t>(p1));
            if (!record) return 0;
            if (msg == 4) {
                const int32_t recordJob = record->words[1];
                visible = tal::IsVisibleNpcJob(recordJob) && recordJob != 45 && recordJob != 104 && recordJob != 111;
                SetEmblem(record->words[24], record->words[25]);
                // Message 4 fills a new composer but leaves an existing one as it is. Message 3 is
                // the reverse: it refills an existing composer and never creates one.
                if (characterRender) return 0;
                characterRender = std::make_unique<CCharacterRender>(0, 0);
            }
            if (characterRender) Fill(record->words.data(), kStand);
            return 0;
        }
        case 5:
        case 123:
        case 6:
        case 122: {
            CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
            const auto* record = reinterpret_cast<const WalkRecord*>(static_cast<intptr_t>(p1));
            if (!record) return 0;
            // 6 and 122 may create the composer; 5 and 123 merely refresh one that exists.
            if ((msg == 6 || msg == 122) && !characterRender) characterRender = std::make_unique<CCharacterRender>(0, 0);
            if (characterRender) Fill(record->words.data(), kWalk);
            return 0;
        }
        default:
            return CNpc::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

// The passed matrix is not used, since the composer reads the world camera's view itself.
void CCharacterNpc::Render(const Matrix&) {
    if (!visible || !shown || !characterRender) return;
    CCharacterRender& c = *characterRender;
    c.action = curAction;
    c.motion = curMotion;
    std::copy(pos, pos + 3, c.position);
    bool pickable = false;
    // Also sets screenX, screenY and pickBox, so those are read after it. A figure with no layer
    // on screen gets a screen position but no pick entry.
    const auto quads = c.ComposeForWorld(true, pickable);
    if (pickable)
        AddToPickTree(c.pickBox, static_cast<float>(c.screenX), static_cast<float>(c.screenY));
    else
        SetScreenPos(static_cast<float>(c.screenX), static_cast<float>(c.screenY));
    if (CRenderer* renderer = g_renderer)
        for (const auto& [flags, quad] : quads) renderer->AddRP(quad, flags);
}
