#include "resource/C3dAttr.h"
#include "resource/C3dWorldRes.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CEmblemRes.h"
#include "resource/CGifRes.h"
#include "resource/CGndRes.h"
#include "resource/CImfRes.h"
#include "resource/CPaletteRes.h"
#include "resource/CResMgr.h"
#include "resource/CRmaRes.h"
#include "resource/CSprRes.h"
#include "resource/CWave.h"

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
    static CRmaRes rmaPrototype;
    static CImfRes imfPrototype;
    static CWave wavPrototype;
    static CGifRes gifPrototype;
    static CEmblemRes ebmPrototype;
    mgr.Register("act", "sprite\\", &actPrototype);
    mgr.Register("rma", "model\\", &rmaPrototype);
    mgr.Register("gat", "", &gatPrototype);
    mgr.Register("tga", "texture\\", &tgaPrototype);
    mgr.Register("jpg", "texture\\", &jpgPrototype);
    mgr.Register("png", "texture\\", &pngPrototype);
    mgr.Register("bmp", "texture\\", &bmpPrototype);
    mgr.Register("gif", "texture\\", &gifPrototype);
    mgr.Register("ebm", "..\\_tmpEmblem\\", &ebmPrototype);
    // The 3D layer puts its effect animation loader here at start-up.
    mgr.Register("str", "texture\\effect\\", nullptr);
    mgr.Register("gnd", "", &gndPrototype);
    mgr.Register("imf", "imf\\", &imfPrototype);
    mgr.Register("rsx", "model\\", nullptr);
    mgr.Register("gr2", "model\\3dmob\\", nullptr);
    // The 3D layer puts its model loaders here at start-up (Register3dResourceTypes).
    mgr.Register("rsm", "model\\", nullptr);
    mgr.Register("rsm2", "model\\", nullptr);
    mgr.Register("pal", "palette\\", &palPrototype);
    mgr.Register("spr", "sprite\\", &sprPrototype);
    mgr.Register("wav", "wav\\", &wavPrototype);
    mgr.Register("rsw", "", &rswPrototype);
}
