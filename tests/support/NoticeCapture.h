#pragma once
// Collects what code under test tells the user or the log (error boxes, chat
// lines, log lines) while the object lives, and restores the defaults after.
#include <string>
#include <vector>

namespace tal::test {

class NoticeCapture {
public:
    NoticeCapture();
    ~NoticeCapture();
    NoticeCapture(const NoticeCapture&) = delete;
    NoticeCapture& operator=(const NoticeCapture&) = delete;

    std::vector<std::string> boxes;
    std::vector<std::string> chat;
    std::vector<std::string> log;
};

}  // namespace tal::test
