#include "PracticeWeb.h"

namespace tal::practiceweb {

void AddCharacterRoutes(PracticeWeb&) {}

}  // namespace tal::practiceweb
