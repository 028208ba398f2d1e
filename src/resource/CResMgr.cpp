/*
 * Turns a resource name into a shared, loaded object and decides when that object is deleted
 * again. An extension picks a slot, an index shared by folders_, prototypes_ and caches_. Get
 * tries the remembered answer for the exact spelling, then the cache under the aliased path, and
 * then clones and loads the slot's prototype. Failures are kept with their time, so a missing file
 * is not read again on each request. Unloading must also clear an object out of the animated list
 * and the remembered answers.
 */
#include "resource/CResMgr.h"

#include "foundation/CSyncObject.h"
#include "foundation/Log.h"
#include "foundation/MapNameFold.h"
#include "foundation/UserNotice.h"
#include "platform/Clock.h"
#include "platform/Fs.h"
#include "resource/CFile.h"
#include "resource/ExistenceMemo.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>


CResMgr& CResMgr::GetInstance() {
    static CResMgr instance;
    return instance;
}

// This may run while the static in GetInstance is still being built, so RegisterResourceTypes has
// to use the manager it is handed.
CResMgr::CResMgr() { RegisterResourceTypes(*this); }

CResMgr::~CResMgr() { UnloadAll(); }

// The slot number is the size of extensions_ before the insert, and the vectors grow alongside.
// Each extension has to be registered once: a repeat would lengthen the vectors but not the map,
// and slots would no longer match.
void CResMgr::Register(const std::string& extension, const std::string& folder, CRes* prototype) {
    int index = static_cast<int>(extensions_.size());
    extensions_.emplace(extension, index);
    prototypes_.push_back(prototype);
    folders_.push_back(folder);
    caches_.resize(static_cast<size_t>(index) + 1);
}

void CResMgr::SetPrototype(const std::string& extension, CRes* prototype) {
    CSyncObject sync(&lock_);
    const int slot = FindSlot(extension);
    if (slot >= 0) prototypes_[static_cast<size_t>(slot)] = prototype;
}

std::string CResMgr::Lowered(const char* name) {
    std::string s(name, strnlen(name, 259));
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

int CResMgr::FindSlot(const std::string& extension) const {
    auto it = extensions_.find(extension);
    return it == extensions_.end() ? -1 : it->second;
}

std::string CResMgr::MakePath(const std::string& name, const std::string& folder) {
    // With folder "tex/", both "a.bmp" and "tex/a.bmp" give "tex/a.bmp", so the two spellings
    // share one cache entry. An empty folder leaves the name as it is.
    if (folder.empty() || name.compare(0, folder.size(), folder) == 0) return name;
    return folder + name;
}

CRes* CResMgr::FindCached(int slot, const std::string& path) const {
    if (slot < 0 || static_cast<size_t>(slot) >= caches_.size()) return nullptr;
    HashedName key;
    if (!key.Set(path)) return nullptr;
    auto it = caches_[static_cast<size_t>(slot)].find(key);
    return it == caches_[static_cast<size_t>(slot)].end() ? nullptr : it->second;
}

std::string CResMgr::ResolveAlias(const std::string& name) const {
    if (auto it = aliases_.find(name); it != aliases_.end()) return it->second;
    // Every resource lookup passes here: only instance names pay for a copy.
    if (name.find('@') == std::string::npos) return name;
    const std::string folded = InstanceFoldedMapName(name);
    if (folded != name)
        if (auto it = aliases_.find(folded); it != aliases_.end()) return it->second;
    return name;
}

std::string CResMgr::ResolveMapName(const std::string& name) const {
    // Aliases are keyed by file name, so the suffix is added for the lookup and cut off again: an
    // alias from "town.gat" to "city.gat" turns "town" into "city".
    std::string resolved = ResolveAlias(name + ".gat");
    size_t pos = resolved.find(".gat");
    // An alias to a name without ".gat" still names the map.
    return pos == std::string::npos ? resolved : resolved.substr(0, pos);
}

CRes* CResMgr::Get(const char* name) {
    if (!name) return nullptr;
    std::string reportPath;
    {
        // Held through the load, so two threads cannot both load one path. Load may call Get again
        // on this thread, so the lock must admit its owner a second time.
        CSyncObject sync(&lock_);
        const std::string_view given(name);
        if (auto known = given_.find(given); known != given_.end()) {
            if (CRes* res = known->second.res) {
                res->Touch();
                return res;
            }
            // Unsigned subtraction stays right when the millisecond clock wraps. A failure at
            // 50000 is answered with null up to 64999; from 65000 on the request goes the full way
            // and may load again.
            if (tal::platform::TimeGetTime() - known->second.failedAt < kIdlePurgeMs) return nullptr;
        }
        std::string lowered = Lowered(name);
        size_t dot = lowered.rfind('.');
        if (dot == std::string::npos) return nullptr;
        int slot = FindSlot(lowered.substr(dot + 1));
        if (slot < 0) return nullptr;
        std::string path = MakePath(ResolveAlias(lowered), folders_[static_cast<size_t>(slot)]);
        HashedName key;
        if (!key.Set(path)) {
            tal::Logf("Resource name too long: %s", path.c_str());
            return nullptr;
        }
        Cache& cache = caches_[static_cast<size_t>(slot)];
        if (auto it = cache.find(key); it != cache.end()) {
            it->second->Touch();
            RememberGiven(given, {it->second, 0});
            return it->second;
        }
        const uint32_t now = tal::platform::TimeGetTime();
        auto failed = failed_.find(key);
        if (failed != failed_.end() && now - failed->second.time < kIdlePurgeMs) {
            // The recorded failure time is passed on, not the present one, so asking under a new
            // spelling does not lengthen the wait.
            RememberGiven(given, {nullptr, failed->second.time});
            return nullptr;
        }
        CRes* prototype = prototypes_[static_cast<size_t>(slot)];
        CRes* res = prototype ? prototype->Clone() : nullptr;
        // A slot without a prototype leaves no failure behind, so the name can load as soon as
        // SetPrototype has filled the slot.
        if (!res) return nullptr;
        bool loaded;
        if (failed != failed_.end()) {
            tal::QuietErrorMsgs quiet;
            loaded = res->Load(path.c_str());
        } else {
            loaded = res->Load(path.c_str());
        }
        if (!loaded) {
            delete res;
            failed_.insert_or_assign(key, Failure{slot, now});
            RememberGiven(given, {nullptr, now});
            reportPath = path;
        } else {
            if (failed != failed_.end()) {
                // Other names of the same path may remember the failure.
                failed_.erase(key);
                given_.clear();
                NoteResourceAnswersChanged();
            }
            res->SetIdentity(key, slot);
            // A nested Get during the load may already have cached this name.
            if (auto it = cache.find(key); it != cache.end()) {
                res->Reset();
                delete res;
                it->second->Touch();
                RememberGiven(given, {it->second, 0});
                return it->second;
            }
            cache.emplace(key, res);
            if (res->IsAnimated()) animated_.push_back(res);
            RememberGiven(given, {res, 0});
            return res;
        }
    }
    // Reached only after a failed load, with lock_ already released, so the chat output does not
    // run under it. Failed retries come here too and are filtered by path in Report.
    myResouceGetErrorMessageOutput::GetInstance().Report(name, reportPath);
    return nullptr;
}

bool CResMgr::Exists(const char* name) {
    if (!name) return false;
    std::string lowered = Lowered(name);
    size_t dot = lowered.rfind('.');
    if (dot == std::string::npos) return false;
    int slot = FindSlot(lowered.substr(dot + 1));
    if (slot < 0) return false;
    std::string path = MakePath(lowered, folders_[static_cast<size_t>(slot)]);
    if (CRes* res = FindCached(slot, path)) {
        res->Touch();
        return true;
    }
    return FileExists(path, false);
}

void CResMgr::LoadNameTable() {
    ForgetResourceExistence();
    CSyncObject sync(&lock_);
    // These answers were found through the old aliases. If the file cannot be opened, the manager
    // is left with no aliases.
    given_.clear();
    NoteResourceAnswersChanged();
    aliases_.clear();
    CFile file;
    if (!file.Open("ResNameTable.txt", 0, true, false)) return;
    std::string text(reinterpret_cast<const char*>(file.Data()), file.Size());
    std::string token, key;
    bool pending = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            token.clear();  // a partial token is dropped; a pending key stays
        } else if (c == '#') {
            if (!pending) {
                if (!token.empty()) {
                    key = token;
                    pending = true;
                }
            } else {
                // The text is a run of key#value# pairs: "a.bmp#b.bmp#" maps a.bmp to b.bmp. When
                // a key comes twice, emplace keeps the first value. With "a#b", a line break and
                // then "c#", the b is dropped and a maps to c.
                aliases_.emplace(key, token);
                pending = false;
            }
            token.clear();
        } else if (c == '\0') {
            // The text ends at its first zero byte, as a C string would.
            break;
        } else {
            token.push_back(c);
        }
    }
}

void CResMgr::RememberGiven(std::string_view name, GivenAnswer answer) {
    // Emptying the whole table at the limit avoids tracking which names are old; a forgotten name
    // costs one full lookup in Get.
    if (given_.size() >= kMaxGivenNames) {
        given_.clear();
        NoteResourceAnswersChanged();
    }
    given_.insert_or_assign(std::string(name), answer);
}

void CResMgr::UpdateAnimated() {
    for (size_t i = 0; i < animated_.size(); ++i) animated_[i]->Update();
}

// Callers hold lock_, set unloadsInPass_ to 0 once per call and step past the iterator beforehand,
// because it is dead on return. The reference count is read before the delete, since it decides
// afterwards whether holders must be told.
void CResMgr::UnloadEntry(Cache& cache, Cache::iterator it) {
    CRes* res = it->second;
    const bool held = res->RefCount() > 0;
    if (auto a = std::find(animated_.begin(), animated_.end(), res); a != animated_.end()) animated_.erase(a);
    // One resource's names are picked out; a purge of many forgets them all
    // rather than walking the answers for each.
    if (++unloadsInPass_ <= kPickedUnloads)
        std::erase_if(given_, [res](const auto& entry) { return entry.second.res == res; });
    else if (!given_.empty())
        given_.clear();
    res->Reset();
    delete res;
    cache.erase(it);
    // The answers kept by holders change only when what they hold goes: the
    // idle water frames unloaded every few frames leave every actor's looks.
    if (held) NoteResourceAnswersChanged();
    unloadCount_.fetch_add(1, std::memory_order_release);
}

template <typename Pred>
void CResMgr::UnloadWhere(Pred pred) {
    // Restarted per call so that UnloadEntry counts this sweep alone: the first 8 unloads each
    // walk given_, the ninth clears it, and later ones find it empty.
    unloadsInPass_ = 0;
    for (Cache& cache : caches_) {
        for (auto it = cache.begin(); it != cache.end();) {
            auto next = std::next(it);
            if (pred(*it->second)) UnloadEntry(cache, it);
            it = next;
        }
    }
}

void CResMgr::PurgeIdle() {
    CSyncObject sync(&lock_);
    // At time 100000 the threshold is 85000: an unreferenced resource last touched at 84999 goes,
    // one touched at 85000 stays.
    const uint32_t threshold = tal::platform::TimeGetTime() - kIdlePurgeMs;
    UnloadWhere([threshold](const CRes& r) { return r.RefCount() == 0 && r.LastUse() < threshold; });
}

void CResMgr::PurgeExt(const std::string& extension) {
    CSyncObject sync(&lock_);
    int slot = FindSlot(extension);
    if (slot < 0) return;
    Cache& cache = caches_[static_cast<size_t>(slot)];
    unloadsInPass_ = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        auto next = std::next(it);
        if (it->second->RefCount() == 0) UnloadEntry(cache, it);
        it = next;
    }
    // Files of a purged type may have been written since: try them afresh.
    std::erase_if(failed_, [slot](const auto& entry) { return entry.second.slot == slot; });
    // Names remembered as failed carry their own time and would go on answering null, so clearing
    // failed_ alone would not be enough.
    given_.clear();
    NoteResourceAnswersChanged();
}

void CResMgr::PurgeUnused() {
    CSyncObject sync(&lock_);
    UnloadWhere([](const CRes& r) { return r.RefCount() == 0; });
}

// Deletes held resources as well, whatever their reference count. Registrations, prototypes and
// aliases stay, so Get can fill the caches again.
void CResMgr::UnloadAll() {
    CSyncObject sync(&lock_);
    animated_.clear();
    failed_.clear();
    given_.clear();
    NoteResourceAnswersChanged();
    ForgetResourceExistence();
    unloadCount_.fetch_add(1, std::memory_order_release);
    for (Cache& cache : caches_) {
        for (auto& [name, res] : cache) {
            res->Reset();
            delete res;
        }
        cache.clear();
    }
}

void CResMgr::Unload(CRes* resource) {
    if (!resource) return;
    // The texture cache unloads decoded bitmaps from the model-loading thread too.
    CSyncObject sync(&lock_);
    // Reads the object itself, so the pointer must still be alive; the reference count is not
    // consulted.
    int slot = resource->Slot();
    if (slot < 0 || static_cast<size_t>(slot) >= caches_.size()) return;
    Cache& cache = caches_[static_cast<size_t>(slot)];
    auto it = cache.find(resource->GetHashedName());
    // Only a resource that is still cached is unloaded; anything else is left alone.
    unloadsInPass_ = 0;
    if (it != cache.end() && it->second == resource) UnloadEntry(cache, it);
}

void CResMgr::DumpNames(const std::string& path) const {
    tal::platform::WriteFile out;
    if (!out.Create(path)) return;
    for (const Cache& cache : caches_) {
        for (const auto& [name, res] : cache) {
            std::string line = std::string(res->GetName()) + "\n";
            out.Write(line.data(), line.size());
        }
    }
}

size_t CResMgr::CachedCount() const {
    size_t n = 0;
    for (const Cache& cache : caches_) n += cache.size();
    return n;
}

myResouceGetErrorMessageOutput& myResouceGetErrorMessageOutput::GetInstance() {
    static myResouceGetErrorMessageOutput instance;
    return instance;
}

void myResouceGetErrorMessageOutput::Report(const std::string& nameAsGiven, const std::string& path) {
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && CResMgr::Lowered(path.c_str() + dot) == ".ebm") return;
    {
        std::lock_guard lock(lock_);
        // insert tells whether the path is new, which makes check and mark one step under the
        // mutex; the chat calls run after its release.
        if (!reported_.insert(path).second) return;
    }
    tal::ChatLine("Resource File Loading fail", 255);
    tal::ChatLine(nameAsGiven, 255);
    tal::ChatLine(path, 255);
}
