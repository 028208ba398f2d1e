#pragma once
// The home service's text substitution: the letters a-z and A-Z and the byte
// run 0xB0..0xBF are each rotated within their range. The service's item and
// monster text files are stored substituted; they are read back with
// UnscrambleText and written with ScrambleText. Other services store plain
// text. Not a protection of any kind.
#include <string>

// In place; service types other than 0 leave the text untouched.
std::string& UnscrambleText(std::string& text, int serviceType);
char* UnscrambleText(char* text, int serviceType);
// The inverse, for the tools that write such files.
std::string& ScrambleText(std::string& text, int serviceType);
