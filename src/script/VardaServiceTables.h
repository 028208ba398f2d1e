#pragma once
// The warp service's destinations and the mini map's position offsets, filled
// by the data scripts through two C functions of the main state and read by
// the world map. They live for the run; main thread only.
#include <map>
#include <string>
#include <utility>
#include <vector>

struct lua_State;

// Source map (world file name) to its destinations, in the order the data
// gave them; a destination may occur more than once.
extern std::map<std::string, std::vector<std::string>> ServiceMapList;
// Map name to its offset (dx, dy), each truncated toward zero.
extern std::map<std::string, std::pair<float, float>> ExceptionMiniMapPosList;

namespace tal::lua {

// "AddItmeTovardaServiceMapList"(source, destination) and
// "AddItmeToExceptionMiniMapPosList"(name, dx, dy). Arguments of the wrong
// type make no entry and raise nothing: one bad data line must not end the
// reading of the others.
int AddItmeTovardaServiceMapList(lua_State* L);
int AddItmeToExceptionMiniMapPosList(lua_State* L);

}  // namespace tal::lua
