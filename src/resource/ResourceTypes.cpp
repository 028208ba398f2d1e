#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"

// The resource types in their fixed slot order. A slot whose loader is not
// built yet has no prototype: asking for such a file gives null.
void RegisterResourceTypes(CResMgr& mgr) {
    static CBitmapRes tgaPrototype, jpgPrototype, pngPrototype, bmpPrototype;
    mgr.Register("act", "sprite\\", nullptr);
    mgr.Register("rma", "model\\", nullptr);
    mgr.Register("gat", "", nullptr);
    mgr.Register("tga", "texture\\", &tgaPrototype);
    mgr.Register("jpg", "texture\\", &jpgPrototype);
    mgr.Register("png", "texture\\", &pngPrototype);
    mgr.Register("bmp", "texture\\", &bmpPrototype);
    mgr.Register("gif", "texture\\", nullptr);
    mgr.Register("ebm", "..\\_tmpEmblem\\", nullptr);
    mgr.Register("str", "texture\\effect\\", nullptr);
    mgr.Register("gnd", "", nullptr);
    mgr.Register("imf", "imf\\", nullptr);
    mgr.Register("rsx", "model\\", nullptr);
    mgr.Register("gr2", "model\\3dmob\\", nullptr);
    mgr.Register("rsm", "model\\", nullptr);
    mgr.Register("rsm2", "model\\", nullptr);
    mgr.Register("pal", "palette\\", nullptr);
    mgr.Register("spr", "sprite\\", nullptr);
    mgr.Register("wav", "wav\\", nullptr);
    mgr.Register("rsw", "", nullptr);
}
