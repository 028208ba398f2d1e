#include "PracticeWeb.h"

namespace tal::practiceweb {

void AddStoreRoutes(PracticeWeb&) {}

}  // namespace tal::practiceweb
