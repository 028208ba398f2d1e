#pragma once
// Base of every resource the resource manager loads, caches and purges.
#include "resource/HashedName.h"

#include <cstdint>
#include <string>

class CRes {
public:
    CRes() = default;
    virtual ~CRes() = default;
    CRes(const CRes&) = delete;
    CRes& operator=(const CRes&) = delete;

    // Reserved by the resource interface; no resource type uses it.
    virtual bool Reserved(int, int, int) { return false; }
    // One animation step, once per game frame for animated resources.
    virtual void Update() {}
    virtual bool IsAnimated() { return false; }
    // A new, empty resource of the same type.
    virtual CRes* Clone() = 0;
    // Reads the resource; path is relative to the data folder.
    virtual bool Load(const char* path) = 0;
    // Frees the loaded content; called before the resource is deleted.
    virtual void Reset() {}
    virtual void OnLoadError(const char* path);

    int AddRef() { return ++refCount_; }
    void Release();
    int RefCount() const { return refCount_; }
    const char* GetName() const { return name_.text; }
    const HashedName& GetHashedName() const { return name_; }
    int Slot() const { return slot_; }
    uint32_t LastUse() const { return lastUse_; }
    void Touch();
    void SetIdentity(const HashedName& name, int slot);

private:
    int32_t refCount_ = 0;
    uint32_t lastUse_ = 0;
    int slot_ = -1;
    HashedName name_;
};
