#pragma once
// printf-style formatting of message-table texts. Those texts are data, not
// code, so they are never handed to printf as formats: only %d %i %u %x %X %o
// %c %s and %% (with flags, width, precision and length letters) take an
// argument, each argument prints as what it is (a number asked for as a text
// prints in decimal, a text asked for as a number prints as the text), a
// conversion without an argument left prints nothing, and anything else is
// copied as it stands. %f %e %g (and their capitals) take a real argument
// only; before any other argument they are copied as they stand.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace tal {

class MessageArg {
public:
    MessageArg(int64_t number) : number_(number) {}
    MessageArg(int number) : number_(number) {}
    MessageArg(double real) : number_(static_cast<int64_t>(real)), real_(real), isReal_(true) {}
    MessageArg(std::string text) : text_(std::move(text)), isText_(true) {}
    MessageArg(const char* text) : text_(text ? text : ""), isText_(true) {}

    bool IsText() const { return isText_; }
    bool IsReal() const { return isReal_; }
    double Real() const { return real_; }
    int64_t Number() const { return number_; }
    const std::string& Text() const { return text_; }

private:
    int64_t number_ = 0;
    std::string text_;
    bool isText_ = false;
    double real_ = 0.0;
    bool isReal_ = false;
};

// The result is cut to maxLength bytes, never inside a double-byte pair
// (every byte of 0x80 or more leads a pair).
std::string FormatMessageText(const std::string& format, std::initializer_list<MessageArg> args,
                              size_t maxLength = SIZE_MAX);

// Cuts text to at most maxLength bytes without splitting a double-byte pair.
void CutText(std::string& text, size_t maxLength);

}  // namespace tal
