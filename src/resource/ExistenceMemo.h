#pragma once
// Whether a resource exists, with the answer kept per name: for questions
// asked for every actor shown, where a name missing from the disk costs a
// scan of its folders. The answers are dropped when an archive is added,
// when the disk's place in the search order changes, when the name table is
// read again and when the resources are unloaded.
#include <string>

class CResMgr;

bool ExistsRemembered(CResMgr& manager, const std::string& name);
// Called by the resource manager when what exists may have changed.
void ForgetResourceExistence();
