#pragma once
// A small navigation table for the result, snapshot and waypoint tests: three
// maps (one whose name fills 20 bytes), an NPC, two monsters of one name on
// two maps and a warp link, all invented.
#include "ui/windows/navigation/CNaviMgr.h"

#include <string>

namespace results_fixture {

struct Tables {
    CNaviMgr mgr;
    CNavi_Map* brindle = nullptr;
    CNavi_Map* corvane = nullptr;
    CNavi_Map* longName = nullptr;  // 20 bytes
    CNavi_Object* quill = nullptr;  // NPC on brindle
    CNavi_Object* crawlerBrindle = nullptr;
    CNavi_Object* crawlerCorvane = nullptr;
    CNavi_Link* warp = nullptr;  // brindle (40,41) -> corvane (12,13)

    Tables() {
        brindle = new CNavi_Map(0, "brindle", "Brindle Harbour", 300, 300, 5001);
        corvane = new CNavi_Map(1, "corvane", "Corvane Fields", 200, 200, 5001);
        longName = new CNavi_Map(2, "lowmarsh_sunken_hall", "Sunken Hall", 100, 100, 5002);
        mgr.AddMap(brindle);
        mgr.AddMap(corvane);
        mgr.AddMap(longName);
        quill = new CNavi_Object(101, 7001, "Quill Merchant", "Ink Seller", 150, 160, brindle);
        brindle->AddNpc(quill);
        crawlerBrindle = new CNavi_Object(300, (3 << 16) | 1201, "Moss Crawler", "crawler", 0, 0, brindle);
        crawlerCorvane = new CNavi_Object(300, (9 << 16) | 1201, "Moss Crawler", "crawler", 0, 0, corvane);
        brindle->AddMonster(crawlerBrindle);
        corvane->AddMonster(crawlerCorvane);
        warp = new CNavi_Link(200, 0, "gate", "east gate", 40, 41, brindle, corvane, 12, 13);
        brindle->AddLink(warp);
    }

    static NaviTarget Target(int kind, void* entry, int x, int y, std::string text) {
        NaviTarget t;
        t.kind = kind;
        t.entry = entry;
        t.x = x;
        t.y = y;
        t.text = std::move(text);
        return t;
    }
};

}  // namespace results_fixture
