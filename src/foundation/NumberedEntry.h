#pragma once
// A numbered record with a name, three settings and member ids, whose setters
// refuse values outside their ranges and leave the record unchanged then.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NumberedEntry {
public:
    int32_t GetNumber() const { return number_; }
    std::string GetName() const { return name_; }
    int32_t GetValueA() const { return valueA_; }
    int32_t GetValueB() const { return valueB_; }
    int32_t GetValueC() const { return valueC_; }
    std::vector<int32_t> GetMemberIds() const { return memberIds_; }

    // 1001 to 3998 or 20021 to 31999.
    bool SetNumber(int32_t n);
    bool SetName(const char* text);
    bool SetName(const std::string& text);
    // 0 to 9998.
    bool SetValueA(int32_t v);
    bool SetValueB(int32_t v);
    // Only 0 is taken.
    bool ResetValueC(int32_t v);
    // Negative ids are refused; once the record has a name, so are repeats.
    bool AddMemberId(int32_t id);
    // Always false while the record has no name.
    bool HasMemberId(int32_t id) const;

private:
    int32_t number_ = 0;
    std::string name_;
    int32_t valueA_ = 0;
    int32_t valueB_ = 0;
    int32_t valueC_ = 0;
    std::vector<int32_t> memberIds_;
};

class NumberedEntryMap : public std::map<int32_t, NumberedEntry> {
public:
    iterator Find(int32_t number) { return find(number); }
    const_iterator Find(int32_t number) const { return find(number); }
};
