/*
 * Turns the contents of an opened package into a text report and stores it in a new, dated file.
 * LogPackageContents is the gated way in: it checks the launch argument, then the budget, builds
 * the text and only then lets WriteLogText touch the disk. WritePackageItemLog takes the same path
 * without the argument or the budget. Both name the file after the package item, reduced by
 * PackageLogFileName to characters fit for a path. The budget is one object shared by all calls of
 * a run.
 */
#include "mode/game/packets/PackageItemLog.h"

#include "app/CommandLine.h"
#include "foundation/MessageFormat.h"
#include "platform/Fs.h"
#include "platform/LocalTime.h"
#include "script/ItemInfo.h"

#include <array>

namespace tal::packets {
namespace {

std::string ItemTableName(int32_t itemId) {
    ItemInfo item;
    item.SetItemId(itemId);
    // Zero-filled, so the name reads as empty if the lookup writes nothing.
    std::array<char, 260> name{};
    item.GetItemName(name.data(), name.size());
    return name.data();
}

std::string PackageLogText(const std::vector<PackageContent>& contents) {
    std::string text = "============================START============================\n";
    int64_t total = 0;
    for (const PackageContent& c : contents) {
        text += ItemTableName(c.itemId) + "\t\t\t" + std::to_string(c.count) + "\t(" + std::to_string(c.grade) + ")\n";
        // Adds up the counts, not the lines: two entries of 3 and 5 end in "Unpacked 8 Packages".
        total += c.count;
    }
    text += "============================END============================\n";
    text += "Unpacked " + std::to_string(total) + " Packages\n";
    return text;
}

}  // namespace

std::string PackageLogFileName(const std::string& name) {
    std::string safe;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const unsigned char trail = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
        // A trail of 0x5C is refused because it would put a backslash into the path. With 0xB0
        // 0x31 the trail is too low, so 0xB0 is dropped below and '1' is judged by itself in the
        // next round.
        if (c >= 0x80 && trail >= 0x41 && trail != '\\' && trail != 0x7F) {  // a double-byte character stays whole
            safe += name[i];
            safe += name[++i];
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c >= 0x80) continue;
        safe += static_cast<char>(c);
    }
    // Searches again after each cut, as a run of dots can leave another pair: "....." shrinks to
    // "..." and then to ".".
    for (size_t dots = safe.find(".."); dots != std::string::npos; dots = safe.find(".."))
        safe.erase(dots, 2);
    // The trim follows the cut because cutting can leave a space or dot at the end. A name of
    // "..." is down to "." here, is trimmed to nothing and becomes "package".
    tal::CutText(safe, kPackageLogNameMax);
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) safe.pop_back();
    return safe.empty() ? "package" : safe;
}

namespace {

std::string WriteLogText(int32_t packageItemId, const std::string& text) {
    const std::string folder = kPackageLogFolder;
    if (!platform::IsDirectory(folder) && !platform::MakeDirectory(folder)) return {};
    platform::LocalFields date;
    platform::ToLocalFields(platform::TimeNow(), date);
    const std::string stem = folder + "\\" + PackageLogFileName(ItemTableName(packageItemId)) + "(" +
                             std::to_string(date.year) + "_" + std::to_string(date.month) + "_" +
                             std::to_string(date.day) + ")";
    platform::WriteFile file;
    std::string path;
    // Tries the plain name, then "_1" to "_1000", and stops at the first file that opens.
    for (int counter = 0; counter <= kPackageLogMaxCounter && !file.IsOpen(); ++counter) {
        path = stem + (counter == 0 ? "" : "_" + std::to_string(counter)) + ".txt";
        if (!platform::StaysInsideFolder(path)) return {};
        file.CreateNew(path);
    }
    if (!file.IsOpen()) return {};
    const bool written = file.Write(text.data(), text.size());
    file.Close();
    return written ? path : std::string();
}

}  // namespace

std::string WritePackageItemLog(int32_t packageItemId, const std::vector<PackageContent>& contents) {
    return WriteLogText(packageItemId, PackageLogText(contents));
}

PackageLogBudget& PackageLogRunBudget() {
    static PackageLogBudget budget;
    return budget;
}

std::string LogPackageContents(int32_t packageItemId, const std::vector<PackageContent>& contents) {
    if (!GetLaunchArguments().packageLog) return {};
    PackageLogBudget& budget = PackageLogRunBudget();
    if (budget.files <= 0) return {};
    const std::string text = PackageLogText(contents);
    // A text too large for the remaining bytes returns before a file try is spent.
    if (text.size() > budget.bytes) return {};
    // A try counts whether or not a free name was found.
    --budget.files;
    std::string path = WriteLogText(packageItemId, text);
    // Cannot wrap below zero, since the size was checked against the same budget above. Only a
    // successful write is charged.
    if (!path.empty()) budget.bytes -= text.size();
    return path;
}

}  // namespace tal::packets
