#pragma once
// The resource manager: every resource by name, through one cache per
// extension, with aliases, reference counts and idle purges.
#include "platform/CriticalSection.h"
#include "resource/CRes.h"
#include "resource/HashedName.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CResMgr {
public:
    // Idle time after which an unreferenced resource may be purged.
    static constexpr uint32_t kIdlePurgeMs = 15000;

    static CResMgr& GetInstance();

    CResMgr();
    ~CResMgr();
    CResMgr(const CResMgr&) = delete;
    CResMgr& operator=(const CResMgr&) = delete;

    void Register(const std::string& extension, const std::string& folder, CRes* prototype);
    // Fills the prototype of a slot registered without one: loaders of a
    // higher library join their slot at start-up.
    void SetPrototype(const std::string& extension, CRes* prototype);
    CRes* Get(const char* name);
    CRes* GetByName(const std::string& text) { return text.empty() ? nullptr : Get(text.c_str()); }
    bool Exists(const char* name);
    bool ExistsByName(const std::string& text) { return Exists(text.c_str()); }

    void LoadNameTable();
    std::string ResolveAlias(const std::string& name) const;
    std::string ResolveMapName(const std::string& name) const;
    static std::string MakePath(const std::string& name, const std::string& folder);
    int FindSlot(const std::string& extension) const;
    CRes* FindCached(int slot, const std::string& path) const;

    void UpdateAnimated();
    void PurgeIdle();
    void PurgeExt(const std::string& extension);
    void PurgeUnused();
    void UnloadAll();
    void Unload(CRes* resource);
    void DumpNames(const std::string& path) const;

    size_t CachedCount() const;
    // Grows whenever a cached resource is deleted: holders of plain pointers
    // into the cache know when to look their resources up again.
    uint64_t UnloadCount() const { return unloadCount_.load(std::memory_order_acquire); }

    // Lowers 'A'..'Z' of a name cut to 259 bytes.
    static std::string Lowered(const char* name);

private:
    using Cache = std::map<HashedName, CRes*>;
    template <typename Pred>
    void UnloadWhere(Pred pred);
    void UnloadEntry(Cache& cache, Cache::iterator it);
    // Unloads so far in one unloading call.
    static constexpr int kPickedUnloads = 8;
    int unloadsInPass_ = 0;

    std::map<std::string, int> extensions_;
    std::vector<std::string> folders_;
    std::vector<CRes*> prototypes_;
    std::vector<Cache> caches_;
    mutable tal::platform::CriticalSection lock_;
    std::map<std::string, std::string> aliases_;
    std::vector<CRes*> animated_;
    // Names whose load failed, with the slot and the time of the failure:
    // asked again every frame (a cursor, a missing sprite), they are tried
    // again only after the idle purge time, and quietly.
    struct Failure {
        int slot;
        uint32_t time;
    };
    std::map<HashedName, Failure> failed_;
    // The answer for a name exactly as a caller gave it: sprites are asked
    // for by the same names thousands of times a second, and lowering,
    // resolving and hashing each again was most of the cost. A failed load
    // is answered only while its retry waits. An unloaded resource's names
    // are dropped; emptied when a failure is forgotten or the aliases
    // change; bounded.
    struct GivenAnswer {
        CRes* res;
        uint32_t failedAt;
    };
    struct GivenNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    static constexpr size_t kMaxGivenNames = 4096;
    void RememberGiven(std::string_view name, GivenAnswer answer);
    std::unordered_map<std::string, GivenAnswer, GivenNameHash, std::equal_to<>> given_;
    std::atomic<uint64_t> unloadCount_{0};
};

// Reports each failed load once per path, as three chat lines.
class myResouceGetErrorMessageOutput {
public:
    static myResouceGetErrorMessageOutput& GetInstance();
    void Report(const std::string& nameAsGiven, const std::string& path);

private:
    std::mutex lock_;
    std::set<std::string> reported_;
};

// Fills the slots in their fixed order.
void RegisterResourceTypes(CResMgr& mgr);
