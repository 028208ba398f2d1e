#include "PracticeWeb.h"

namespace tal::practiceweb {

void AddPartyRoutes(PracticeWeb&) {}

}  // namespace tal::practiceweb
