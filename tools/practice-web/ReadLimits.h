#pragma once
// How long the web service waits for each part of a request, and how many
// connections of one address it reads at a time.
#include <chrono>
#include <cstddef>

namespace tal::practiceweb {

struct ReadLimits {
    std::chrono::milliseconds head{4000};    // from the connect to the end of the headers
    std::chrono::milliseconds whole{15000};  // the body too
    std::chrono::milliseconds perRead{2000};
    std::chrono::milliseconds perWrite{5000};
    size_t perSource = 16;  // connections of one address being read; well below the workers
};

}  // namespace tal::practiceweb
