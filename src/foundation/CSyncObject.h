#pragma once
#include "platform/CriticalSection.h"

// Holds a critical section for the lifetime of the object.
class CSyncObject {
public:
    explicit CSyncObject(tal::platform::CriticalSection* section) : section_(section) {
        if (section_) section_->Enter();
    }
    ~CSyncObject() {
        if (section_) section_->Leave();
    }
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

private:
    tal::platform::CriticalSection* section_;
};
