#pragma once
// The sample data's bank and book: the bank window's backdrop and buttons,
// the practice book's text and its place in the book list, and the book
// window's sprite buttons.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The practice book's item id (its name is in the item table).
inline constexpr int kSampleBookItem = 7110;

// Adds them to files, named below the archive's root ("data/...").
void AddSampleBankBookAssets(std::map<std::string, std::vector<uint8_t>>& files);
// The practice book's text: a colour header and some forty lines.
std::string SampleBookText();

}  // namespace tal::tools
