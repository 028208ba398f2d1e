#pragma once
// The decorative font files the home service loads at start-up, as faces 20
// onwards in list order. The files are commercial and need not be present:
// the list is a setting that the shell may replace (an empty list loads
// none), and a file that is missing only makes its face fall back.
#include <string>
#include <vector>

const std::vector<std::string>& GetEmbeddedFontFiles();
void SetEmbeddedFontFiles(std::vector<std::string> files);
