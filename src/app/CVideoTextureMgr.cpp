/*
 * Keeps one playing video per texture name, copies its new frames into the texture of that name,
 * and sets its volume from the nearest recorded place. Get makes the entries, AddPosition gives
 * them places, and Update drives both picture and sound. Entry pointers handed out by Get stay
 * good until Clear.
 */
#include "app/CVideoTextureMgr.h"

#include <algorithm>
#include <cmath>

CVideoTextureMgr::Entry* CVideoTextureMgr::Get(const std::string& name, int loopMode) {
    for (auto& entry : entries_)
        if (entry->name == name) return entry.get();
    auto entry = std::make_unique<Entry>();
    // A video that fails to open is not stored, so the next Get for that name tries again.
    if (!entry->video.Open(("video\\" + name).c_str(), loopMode, true)) return nullptr;
    entry->name = name;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

void CVideoTextureMgr::AddPosition(Entry* entry, float x, float y, float z) {
    if (!entry) return;
    for (const Position& p : entry->positions)
        if (p.x == x && p.y == y) return;
    entry->positions.push_back({x, y, z});
}

int CVideoTextureMgr::DistanceVolume(float distance, float range, int effectVolume) {
    distance = std::min(distance, 250.0f);
    if (distance >= range || range <= 0) return 0;
    // With volume 75, range 150 and distance 50: 75 / 150 * 100 = 50, and 50 << 8 = 12800.
    return static_cast<int>(static_cast<float>(effectVolume) / range * (range - distance)) << 8;
}

void CVideoTextureMgr::Update(const Position* player, int effectVolume,
                              const std::function<CTexture*(const std::string&)>& textureOf) {
    for (auto& entry : entries_) {
        if (!entry->video.IsOpen() || entry->name.empty()) continue;
        if (entry->video.Advance() && textureOf) entry->video.CopyToTexture(textureOf(entry->name));
        if (!player || entry->positions.empty()) continue;
        float nearest = 250.0f;
        for (const Position& p : entry->positions) {
            const float dx = p.x - player->x, dy = p.y - player->y, dz = p.z - player->z;
            nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        entry->video.SetVolume(DistanceVolume(nearest, entry->soundRange, effectVolume));
    }
}

void CVideoTextureMgr::Clear() { entries_.clear(); }
