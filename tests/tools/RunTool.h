#pragma once
// Runs a tool of the build's tools folder (TAL_TOOLS_DIR) with the given
// arguments; standard error joins the output.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace tal::test {

struct ToolResult {
    int status;
    std::string out;
};

inline ToolResult RunTool(const std::string& args) {
    const char* dir = std::getenv("TAL_TOOLS_DIR");
    std::string cmd = std::string(dir ? dir : "tools") + "/" + args + " 2>&1";
    ToolResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int rc = pclose(p);
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return r;
}

}  // namespace tal::test
