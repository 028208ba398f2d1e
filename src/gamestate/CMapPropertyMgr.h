#pragma once
// The per-map properties: for a map-property id and a key, a small integer.
// Filled from the map information table at start-up and corrected by the
// server's map information notice. One instance for the process, made and
// destroyed with the start-up singletons. Main thread only.
#include <cstdint>
#include <map>

class CMapProperty {
public:
    virtual ~CMapProperty() = default;
    std::map<int32_t, int32_t> values;
};

class CMapPropertyMgr {
public:
    virtual ~CMapPropertyMgr() = default;

    // True only when this call made a valid instance; false when one exists
    // already (it is kept) or the new one was not valid (it is deleted).
    static bool CreateInstance();
    static void Destroy();
    // Null when absent.
    static CMapPropertyMgr* GetInstance();

    // Creates the id's properties on first use; a key set again keeps its last value.
    void SetProperty(int32_t id, int32_t key, int32_t value);
    // Null when the id or the key is missing; read through it at once.
    const int32_t* GetProperty(int32_t id, int32_t key) const;
    void Clear();

    uint8_t valid = 1;
    std::map<int32_t, CMapProperty> properties;
};

// The map-type flag: the map-property handlers set it back to 0 and then to 1
// for some map types; effects read it to lighten themselves on such maps.
extern int32_t g_mapTypeFlag;
