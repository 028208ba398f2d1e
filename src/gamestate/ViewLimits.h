#pragma once
// The camera's saved angles and distances and their limits: the options load
// and save them here, and the world's camera reads them.

inline float g_viewMinDistance = 230.0f;
inline float g_indoorViewMaxDistance = 300.0f;
inline float g_outdoorViewMaxDistance = 400.0f;  // 480 with the "/zoom" option

inline float g_outdoorViewLatitude = -45.0f;
inline float g_outdoorViewDistance = 300.0f;
inline float g_indoorViewLatitude = -45.0f;
inline float g_indoorViewDistance = 300.0f;
