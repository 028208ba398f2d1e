#pragma once
// Helpers of the table-manager tests: data files written at test time into a
// fresh working folder, and one-call files that report what a row function
// answered through the box of a failing main().
#include "script/LuaTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace tal::test {

class TableMgrTest : public ::testing::Test {
protected:
    // A file whose chunk makes the calls and whose main() answers ok, "good".
    void WriteRows(const std::string& path, const std::string& rows) {
        dir_.Write(path, rows + "\nfunction main() return true, 'good' end\n");
    }

    // Makes one call inside the manager's file and answers its two results
    // as "true:good" or "false:<message>".
    template <class Mgr>
    std::string RunRow(Mgr& mgr, const std::string& path, const std::string& call) {
        dir_.Write(path, "local ok, msg = " + call +
                             "\nfunction main() error(tostring(ok) .. ':' .. tostring(msg), 0) end\n");
        boxes_.boxes.clear();
        mgr.Init();
        return boxes_.boxes.empty() ? std::string("(no box)") : boxes_.boxes.back().text;
    }

    TempDir dir_{true};
    BoxCapture boxes_;
};

}  // namespace tal::test
