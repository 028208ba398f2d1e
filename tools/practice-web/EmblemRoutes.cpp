#include "PracticeWeb.h"

namespace tal::practiceweb {

void AddEmblemRoutes(PracticeWeb&) {}

}  // namespace tal::practiceweb
