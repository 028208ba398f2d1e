/*
 * Keeps a single entry-queue table for the program behind static functions that forward to the
 * instance; without one, lookups give null and loads, inserts and saves give false. Every load
 * empties the map before filling it, so record pointers handed out earlier die with a reload as
 * well as with the instance. Each load also sets the code page its texts are in, and a save passes
 * that same page on.
 */
#include "spreadsheet/CTableMng.h"

#include "spreadsheet/EntryQueueBex.h"
#include "spreadsheet/EntryQueueXls.h"
#include "spreadsheet/Workbook.h"

#include <new>

bool useBinaryTable = true;

namespace {
CTableMng* g_tableMng = nullptr;
}  // namespace

bool CTableMng::CreateInstance() {
    DestroyInstance();
    g_tableMng = new (std::nothrow) CTableMng();
    if (!g_tableMng) return false;
    g_tableMng->Init();
    Reload();
    return true;
}

CTableMng* CTableMng::GetInstance() { return g_tableMng; }

void CTableMng::DestroyInstance() {
    if (!g_tableMng) return;
    g_tableMng->Clear();
    delete g_tableMng;
    g_tableMng = nullptr;
}

EntryQueueInfo* CTableMng::FindEntryQueue(uint32_t id) { return g_tableMng ? g_tableMng->Find(id) : nullptr; }

bool CTableMng::Reload() {
    if (!g_tableMng) return false;
    return useBinaryTable ? g_tableMng->ReloadFromBex() : g_tableMng->ReloadFromXls();
}

bool CTableMng::InsertEntryQueue(uint32_t id, std::unique_ptr<EntryQueueInfo>& record) {
    return g_tableMng && g_tableMng->Add(id, record);
}

bool CTableMng::SaveTable() { return g_tableMng && g_tableMng->Save(); }

CTableMng::~CTableMng() = default;

EntryQueueInfo* CTableMng::Find(uint32_t id) {
    auto it = m_table.find(id);
    return it == m_table.end() ? nullptr : it->second.get();
}

bool CTableMng::Add(uint32_t id, std::unique_ptr<EntryQueueInfo>& record) {
    // The duplicate test comes before the move because emplace may consume the pointer even when
    // the id is taken, and the caller must keep a refused record.
    if (!record || m_table.count(id)) return false;
    m_table.emplace(id, std::move(record));
    return true;
}

void CTableMng::Clear() { m_table.clear(); }

bool CTableMng::ReloadFromBex() {
    Clear();
    m_textCodePage = 0;
    return LoadEntryQueueBex(m_table);
}

bool CTableMng::ReloadFromXls() {
    Clear();
    m_textCodePage = m_workbookCodePage;
    std::unique_ptr<tal::sheet::Workbook> book(new (std::nothrow) tal::sheet::Workbook());
    if (!book) return false;
    const bool loaded = LoadEntryQueueXls(*book, m_table, m_textCodePage);
    book->Close();
    return loaded;
}

bool CTableMng::Save() { return SaveEntryQueueXls(m_table, m_textCodePage); }
