#include "SkillEffectStage.h"
