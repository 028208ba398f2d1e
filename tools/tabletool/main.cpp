// tabletool: the entry-queue table files.
//   tabletool print FILE             prints the records of a .bex or .xls file,
//                                    one line each in id order
//   tabletool save bex|xls FOLDER    loads FOLDER's Data\Table\EntryQueue.bex
//                                    (or .xls) and writes the table back as
//                                    its Data\Table\EntryQueue.xls, whose
//                                    header rows it keeps
//   tabletool make-fixtures OUTDIR   writes the sample record files
#include "SampleTables.h"

#include "platform/CodePage.h"
#include "spreadsheet/CTableMng.h"
#include "spreadsheet/EntryQueueBex.h"
#include "spreadsheet/EntryQueueXls.h"
#include "spreadsheet/TableText.h"
#include "spreadsheet/Workbook.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tabletool print FILE\n"
                 "       tabletool save bex|xls FOLDER\n"
                 "       tabletool make-fixtures OUTDIR\n");
    return 2;
}

// The records' texts as UTF-8, from the code page they are in.
void Print(const EntryQueueMap& table, int codePage) {
    auto text = [&](const char* field) {
        return tal::platform::ToUtf8(tal::TableCodePage(codePage),
                                     std::string(field, strnlen(field, EntryQueueInfo::kTextBytes)));
    };
    for (const auto& [key, r] : table) {
        std::printf("%u|%s|%s|%d|%d|%u|%u|%u|%u|%u|%d|%d|%s|%s|%s|%s|%s\n", key, text(r->name).c_str(),
                    text(r->displayName).c_str(), r->teamSize, r->opponentSize, r->extra1, r->extra2, r->extra3,
                    r->extra4, r->levelRule, r->baseLevel, r->baseLevelMax, text(r->winReward).c_str(),
                    text(r->drawReward).c_str(), text(r->lossReward).c_str(), text(r->objective).c_str(),
                    text(r->imageFile).c_str());
    }
    std::fflush(stdout);  // ahead of any complaint on standard error
}

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

int PrintFile(const std::string& path) {
    EntryQueueMap table;
    if (EndsWith(path, ".bex")) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            return 1;
        }
        const bool whole = tal::ReadEntryQueueBex(bytes, table);
        Print(table, 0);
        if (!whole) std::fprintf(stderr, "%s: cut short\n", path.c_str());
        return whole ? 0 : 1;
    }
    if (EndsWith(path, ".xls")) {
        // The shell's path as it is on disk, not a game path in the code page.
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || (!in.good() && !in.eof())) {
            std::fprintf(stderr, "%s: workbook file cannot be opened\n", path.c_str());
            return 1;
        }
        tal::sheet::Workbook book;
        if (!book.Load(bytes)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), book.LastError().c_str());
            return 1;
        }
        tal::sheet::Sheet* sheet = book.GetSheet(0);
        if (!sheet) {
            std::fprintf(stderr, "%s: no sheet\n", path.c_str());
            return 1;
        }
        // The workbook's texts stay whole: UTF-8 holds every one of them.
        tal::ReadEntryQueueSheet(*sheet, table, tal::platform::kUtf8CodePage);
        Print(table, tal::platform::kUtf8CodePage);
        return 0;
    }
    return Usage();
}

int Save(const std::string& from, const std::string& folder) {
    if (from != "bex" && from != "xls") return Usage();
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "%s: no such folder\n", folder.c_str());
        return 1;
    }
    CTableMng table;
    // What a workbook held is written back as it was read.
    table.SetWorkbookCodePage(tal::platform::kUtf8CodePage);
    const bool loaded = from == "bex" ? table.ReloadFromBex() : table.ReloadFromXls();
    const bool saved = loaded && table.Save();
    if (saved)
        std::printf("%zu records written to %s\n", table.Table().size(), tal::kEntryQueueXlsPath);
    else
        std::fprintf(stderr, "%s: not written\n", tal::kEntryQueueXlsPath);
    return saved ? 0 : 1;
}

int MakeFixtures(const std::string& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const auto& [name, bytes] : tal::tools::SampleBexFiles()) {
        std::ofstream out(outDir + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s/%s: cannot be written\n", outDir.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "print") == 0) return PrintFile(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "save") == 0) return Save(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "make-fixtures") == 0) return MakeFixtures(argv[2]);
    return Usage();
}
