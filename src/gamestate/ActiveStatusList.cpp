/*
 * Holds the one shared status list, created empty on first use, and searches it linearly by id.
 */
#include "gamestate/ActiveStatusList.h"

#include <algorithm>

ActiveStatusList& GetActiveStatuses() {
    static ActiveStatusList statuses;
    return statuses;
}

bool HasActiveStatus(int32_t id) {
    const ActiveStatusList& statuses = GetActiveStatuses();
    return std::any_of(statuses.begin(), statuses.end(), [id](const ActiveStatus& s) { return s.id == id; });
}
