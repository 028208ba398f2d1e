#include "PracticeWeb.h"

namespace tal::practiceweb {

void AddAccountRoutes(PracticeWeb&) {}

}  // namespace tal::practiceweb
