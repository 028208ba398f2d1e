#pragma once
// The world's shared light colours, written by the world description when it
// loads and read by model and water drawing. Least seam; the world fills this
// file in place.

struct WorldLightColours {
    float ambient[3] = {};
    float diffuse[3] = {};
    // The second copy of the diffuse colour.
    float diffuse2[3] = {};
};

// The one shared set of the process.
inline WorldLightColours& SharedWorldLightColours() {
    static WorldLightColours colours;
    return colours;
}
