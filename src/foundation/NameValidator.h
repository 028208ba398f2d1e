#pragma once
// Classifies a proposed name by its length and its script: Latin letters with
// digits, or Cyrillic letters (Windows-1251) with digits.
#include <cstdint>
#include <string>

bool IsDigitChar(char c);
bool IsLatinLetter(char c);
// Windows-1251: 0xA8, 0xB8 and 0xC0 to 0xFF.
bool IsCyrillicLetter(char c);
bool IsSpaceChar(char c);
// An empty text answers true to both.
bool IsLatinAlnum(const std::string& text);
bool IsCyrillicOrDigits(const std::string& text);
bool HasSpace(const std::string& text);

class NameValidator {
public:
    static constexpr uint8_t kLatin = 2;
    static constexpr uint8_t kCyrillic = 4;
    static constexpr uint8_t kHasSpace = 0xC0;
    static constexpr uint8_t kMixedOrOther = 0xE0;
    static constexpr uint8_t kTooLong = 0xF8;
    static constexpr uint8_t kEmpty = 0xFE;

    NameValidator(int32_t kind, int32_t maxLength) : kind_(kind), maxLength_(maxLength) {}

    // A name is too long at maxLength bytes or more.
    uint8_t Validate(const std::string& name) const;
    int32_t Kind() const { return kind_; }

private:
    int32_t kind_;  // kept for the creator; no rule looks at it
    int32_t maxLength_;
};
