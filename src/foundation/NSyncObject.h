#pragma once
// The foundation library's name for the scoped lock the client calls
// CSyncObject: enters a critical section for the lifetime of the object.
#include "foundation/CSyncObject.h"

using NSyncObject = CSyncObject;
