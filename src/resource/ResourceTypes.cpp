#include "resource/C3dAttr.h"
#include "resource/C3dWorldRes.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CGndRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"

// The resource types in their fixed slot order. A slot whose loader is not
// built yet has no prototype: asking for such a file gives null.
void RegisterResourceTypes(CResMgr& mgr) {
    static CBitmapRes tgaPrototype, jpgPrototype, pngPrototype, bmpPrototype;
    static CActRes actPrototype;
    static CPaletteRes palPrototype;
    static CSprRes sprPrototype;
    static C3dAttr gatPrototype;
    static CGndRes gndPrototype;
    static C3dWorldRes rswPrototype;
    mgr.Register("act", "sprite\\", &actPrototype);
    mgr.Register("rma", "model\\", nullptr);
    mgr.Register("gat", "", &gatPrototype);
    mgr.Register("tga", "texture\\", &tgaPrototype);
    mgr.Register("jpg", "texture\\", &jpgPrototype);
    mgr.Register("png", "texture\\", &pngPrototype);
    mgr.Register("bmp", "texture\\", &bmpPrototype);
    mgr.Register("gif", "texture\\", nullptr);
    mgr.Register("ebm", "..\\_tmpEmblem\\", nullptr);
    mgr.Register("str", "texture\\effect\\", nullptr);
    mgr.Register("gnd", "", &gndPrototype);
    mgr.Register("imf", "imf\\", nullptr);
    mgr.Register("rsx", "model\\", nullptr);
    mgr.Register("gr2", "model\\3dmob\\", nullptr);
    // The 3D layer puts its model loaders here at start-up (Register3dResourceTypes).
    mgr.Register("rsm", "model\\", nullptr);
    mgr.Register("rsm2", "model\\", nullptr);
    mgr.Register("pal", "palette\\", &palPrototype);
    mgr.Register("spr", "sprite\\", &sprPrototype);
    mgr.Register("wav", "wav\\", nullptr);
    mgr.Register("rsw", "", &rswPrototype);
}
