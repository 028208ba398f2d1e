#include "PracticeWeb.h"

namespace tal::practiceweb {

void AddTwitterRoutes(PracticeWeb&) {}

}  // namespace tal::practiceweb
