#pragma once
// The outcome a web-service work hands its manager: where it was set (the
// line and the work's source path), why, and whether the transfer completed
// with a 2xx status.
#include <string>

struct AsyncWorkResult {
    int code = 0;
    std::string file;
    std::string message = "unknwon";
    bool ok = false;
};
