#pragma once
// The styling shop's accessory goods of the sample data (three per table,
// real items of the sample item table with view ids and icons) and the
// pictures of the accessory showcase and the favourites page.
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// The item table rows of the accessory goods ("{ AddItem, ... }," lines).
std::string SampleStylingAccessoryItemRows();

// The headgear name table's entries of the goods (" [view] = \"_word\","),
// which name their sprites below "sprite/악세사리/".
std::string SampleStylingAccessoryNames();

// The lines that put the accessory goods into the accessory tables, run
// after the styling tables' script.
std::string SampleStylingAccessoryTables();

// The pictures of the showcase and favourites page and the goods' icons and
// headgear sprites, named below the archive's root.
void AddSampleStylingTabAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
