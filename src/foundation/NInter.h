#pragma once
// The messaging interface: three words posted to an object.
#include <cstdint>

class NInter {
public:
    virtual void Post(uint32_t message, uint32_t wparam, uint32_t lparam) = 0;
    virtual ~NInter() = default;
};
