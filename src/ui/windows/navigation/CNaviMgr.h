#pragma once
// The navigation route the server starts: kept until the navigation window
// that draws and follows it takes it. Least seam: the route is stored, the
// window reads it when it is built. Main thread only.
#include <cstdint>
#include <string>

struct NaviRoute {
    std::string mapName;
    int type = 0;
    int flags = 0;  // bit 0, 1, 2: the hundreds, tens and ones digit of the code was set
    int value = 0;
    int x = 0;
    int y = 0;
    int id = 0;
};

class CNaviMgr {
public:
    static CNaviMgr& GetInstance();
    void StartNavi(const std::string& mapName, int type, int flags, int value, int x, int y, int id);
    // False until a route was started.
    bool HasRoute() const { return hasRoute_; }
    const NaviRoute& GetRoute() const { return route_; }
    void Clear();

private:
    NaviRoute route_;
    bool hasRoute_ = false;
};
