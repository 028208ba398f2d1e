#pragma once
// Whether a resource exists, with the answer kept per name: for questions
// asked for every actor shown, where a name missing from the disk costs a
// scan of its folders. The answers are dropped when an archive is added,
// when the disk's place in the search order changes, when the name table is
// read again and when the resources are unloaded.
#include <cstddef>
#include <cstdint>
#include <string>

class CResMgr;

bool ExistsRemembered(CResMgr& manager, const std::string& name);
// Called by the resource manager when what exists may have changed.
void ForgetResourceExistence();

// What the answers of the resource manager and of ExistsRemembered depend
// on: while it stays equal, the same names get the same answers. Holders of
// something worked out from names (an actor's layers) keep it to know when
// to work it out again.
struct ResourceAnswersEpoch {
    uint64_t changes = 0;
    size_t archives = 0;
    bool diskFirst = false;
    bool operator==(const ResourceAnswersEpoch&) const = default;
};
ResourceAnswersEpoch CurrentResourceAnswersEpoch();
// Called wherever remembered answers are dropped.
void NoteResourceAnswersChanged();
