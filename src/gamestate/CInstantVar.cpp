/*
 * Keeps integer pairs by id; Get returns only the first value.
 */
#include "gamestate/CInstantVar.h"

void CInstantVar::Set(int id, int value, int extra) { m_vars[id] = {value, extra}; }

int CInstantVar::Get(int id) const {
    auto it = m_vars.find(id);
    return it != m_vars.end() ? it->second.first : 0;
}
