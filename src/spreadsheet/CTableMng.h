#pragma once
// The entry-queue table loaded from its record file or its workbook, and
// written back as the workbook. Created and used only on request; main
// thread only.
#include "contents/entryqueue/EntryQueueInfo.h"

#include <cstdint>
#include <memory>

// Chooses the source of every load: set reads the record file, clear the workbook.
extern bool useBinaryTable;

class CTableMng {
public:
    // Replaces any instance with a new one and loads it; true even when the
    // load fails (its boxes tell the user), false only when none could be made.
    static bool CreateInstance();
    static CTableMng* GetInstance();
    static void DestroyInstance();
    static EntryQueueInfo* FindEntryQueue(uint32_t id);
    static bool Reload();
    // Takes the record when the id is new; otherwise the caller keeps it.
    static bool InsertEntryQueue(uint32_t id, std::unique_ptr<EntryQueueInfo>& record);
    static bool SaveTable();

    CTableMng() = default;
    virtual ~CTableMng();
    CTableMng(const CTableMng&) = delete;
    CTableMng& operator=(const CTableMng&) = delete;

    bool Init() { return true; }
    EntryQueueInfo* Find(uint32_t id);
    bool Add(uint32_t id, std::unique_ptr<EntryQueueInfo>& record);
    void Clear();
    bool ReloadFromBex();
    bool ReloadFromXls();
    bool Save();
    const EntryQueueMap& Table() const { return m_table; }

    // The code page the records' texts are in (0: the service's): a record
    // file's bytes are the service's, a workbook's texts are converted to
    // the workbook code page. The client keeps the service's; the table
    // tool asks for UTF-8, which holds every character a workbook can.
    void SetWorkbookCodePage(int codePage) { m_workbookCodePage = codePage; }
    int TextCodePage() const { return m_textCodePage; }

private:
    EntryQueueMap m_table;
    int m_workbookCodePage = 0;
    int m_textCodePage = 0;
};
