#pragma once
// Instance copies of a map carry a number before the '@' of their name; the
// tables, aliases and map records are kept under the name with only the
// number's last character left.
#include <string>

// When the last '@' stands at position 4 or later, the three characters that
// begin four positions before it are removed; other names come back as given.
std::string InstanceFoldedMapName(const std::string& map);

// The folded name as the 16-byte map-name fields hold it: at most 15 bytes.
std::string FoldInstanceMapName(const std::string& map);
