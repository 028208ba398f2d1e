#pragma once
// The world of the current map. Least seam for the lower subsystems: the
// world's list of playing video textures; the world fills this file in place.

// The playing video textures of a world (built with the world).
class CVideoTextureMgr;

class CWorld {
public:
    CVideoTextureMgr* videoTextures = nullptr;  // may be null
};
