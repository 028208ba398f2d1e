#pragma once
// The factories the effect manager keeps per registered effect id.
#include <new>

class CEffect;

class CAllocator {
public:
    virtual ~CAllocator() = default;
    // A new effect of the factory's kind; null when none could be made.
    virtual CEffect* New() = 0;
};

template <class T>
class CEffectAllocator : public CAllocator {
public:
    CEffect* New() override { return new (std::nothrow) T; }
};
