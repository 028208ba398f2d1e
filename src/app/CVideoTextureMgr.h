#pragma once
// The current world's video textures: a texture named "*.bik" plays the
// looping video of that name from "video\", louder the nearer the player is
// to the places the texture is shown. Made with the world, cleared with it.
#include "app/CBinkVideo.h"

#include <functional>
#include <list>
#include <memory>
#include <string>

class CTexture;

class CVideoTextureMgr {
public:
    struct Position {
        float x, y, z;
    };
    struct Entry {
        std::string name;
        CBinkVideo video;
        float soundRange = 150.0f;
        std::list<Position> positions;
    };

    // The entry of that name, opened on first use; null when the video
    // cannot be opened.
    Entry* Get(const std::string& name, int loopMode);
    // A place with the x and y of one stored already is not added again.
    void AddPosition(Entry* entry, float x, float y, float z);
    // Once per logic tick: new frames into the textures of the same name;
    // each video's volume from the player's distance to its nearest place
    // (player null: no change of volume).
    void Update(const Position* player, int effectVolume,
                const std::function<CTexture*(const std::string&)>& textureOf);
    void Clear();

    // Bink's volume scale for a distance: 0 past the range, else
    // (effect volume / range * (range - d)) << 8, d held to 250.
    static int DistanceVolume(float distance, float range, int effectVolume);

    const std::list<std::unique_ptr<Entry>>& Entries() const { return entries_; }

private:
    std::list<std::unique_ptr<Entry>> entries_;
};
