#pragma once
// Instant variables: a value and an extra word under an id.
#include <map>
#include <utility>

class CInstantVar {
public:
    CInstantVar() = default;
    virtual ~CInstantVar() = default;

    // Both under the id, made on first use.
    void Set(int id, int value, int extra);
    // 0 when the id is absent.
    int Get(int id) const;
    void Clear() { m_vars.clear(); }
    bool Empty() const { return m_vars.empty(); }

    std::map<int, std::pair<int, int>> m_vars;
};
