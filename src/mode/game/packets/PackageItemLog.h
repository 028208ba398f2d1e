#pragma once
// The log of an opened package item: what it held, written to a text file
// under PackageItemTest of the client's folder (the working folder).
#include <cstdint>
#include <string>
#include <vector>

namespace tal::packets {

struct PackageContent {
    int32_t itemId = 0;
    int32_t grade = 0;
    int32_t count = 0;
};

inline constexpr const char* kPackageLogFolder = "PackageItemTest";
// The package name's bytes kept in a file name, and the numbered names tried
// after the plain one before the log is given up.
inline constexpr size_t kPackageLogNameMax = 64;
inline constexpr int kPackageLogMaxCounter = 1000;

// The name as a file name: no separators, no "..", no control or drive
// characters, at most kPackageLogNameMax bytes; "package" when nothing is left.
std::string PackageLogFileName(const std::string& name);

// Writes the log of the package (its name from the item table) into a new
// file "<name>(<y>_<m>_<d>).txt", or "<name>(<y>_<m>_<d>)_<n>.txt" for the
// first free n up to kPackageLogMaxCounter. The game path written, or ""
// when the folder or a file could not be made.
std::string WritePackageItemLog(int32_t packageItemId, const std::vector<PackageContent>& contents);

// The log is a tester's aid, not the player's: 0x0A31 writes it only when the
// command line asks for it ("/packagelog"), and then within a budget per run
// (files tried and bytes written), so a server cannot fill the disk with it.
inline constexpr int kPackageLogRunFiles = 20;
inline constexpr size_t kPackageLogRunBytes = size_t{1} << 20;
struct PackageLogBudget {
    int files = kPackageLogRunFiles;
    size_t bytes = kPackageLogRunBytes;
};
PackageLogBudget& PackageLogRunBudget();
// WritePackageItemLog when asked for and within the budget; "" otherwise.
std::string LogPackageContents(int32_t packageItemId, const std::vector<PackageContent>& contents);

}  // namespace tal::packets
