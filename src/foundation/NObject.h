#pragma once
// A foundation object with a process-wide identity, the key under which the
// message registry finds its messaging interface.
#include <cstdint>

class NObject {
public:
    NObject();
    virtual ~NObject() = default;
    NObject(const NObject&) = delete;
    NObject& operator=(const NObject&) = delete;

    uint32_t Id() const { return id_; }

private:
    uint32_t id_;
};
