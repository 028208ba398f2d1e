#pragma once
// The whole sample data set a player starts the client on: the sample map,
// the sprites of the player's character, the monsters, the NPC and the mouse
// pointer, the interface pictures, the effects' pictures and animations, the
// message texts and the data scripts of the main Lua state (all packed into
// the archive) and the feature tables the client reads from its own folder.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

struct SampleDataSet {
    // Paths below the archive's root ("data/..."), forward slashes.
    std::map<std::string, std::vector<uint8_t>> archive;
    // Paths below the client folder ("System/..."), read from the disk.
    std::map<std::string, std::vector<uint8_t>> disk;
    // Paths two painters wrote with different bytes (the second one is
    // dropped) or in two spellings: the set is refused by WriteSampleData.
    std::vector<std::string> clashes;
};

using SampleFiles = std::map<std::string, std::vector<uint8_t>>;

// Moves one painter's files into a set. A path already there with the same
// bytes is fine (painters share pictures by calling the same painter); with
// other bytes the first stays and the path goes to clashes.
void MergeSampleFiles(SampleFiles& into, SampleFiles&& from, std::vector<std::string>& clashes);

// Paths the client cannot tell apart (it lowers 'A'..'Z' of a name before it
// looks it up, and a folder on the disk is matched in any case): a second
// spelling of a file with other bytes, or any file under a second spelling of
// a folder, goes to clashes, since which one the client finds is chance.
void AddSpellingClashes(const SampleFiles& files, std::vector<std::string>& clashes);

SampleDataSet BuildSampleData();

// The service type ./run.sh names in the client's start-up configuration
// ("america"): a service that reads every message text from the sample's
// English message file.
constexpr int kPracticeServiceType = 1;

// Each sex gets a head sprite for every head number 1..32 that a hair style
// can name, so that whatever the player picks in the character maker is drawn.
constexpr int kSampleHeadStyles = 32;

// Writes the archive's files below archiveFolder and the disk files below
// clientFolder; false with a message on failure, or when painters clash.
bool WriteSampleData(const std::string& archiveFolder, const std::string& clientFolder, std::string& error);

}  // namespace tal::tools
