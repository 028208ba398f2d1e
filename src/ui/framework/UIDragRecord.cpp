/*
 * Keeps one borrowed pointer to the drag host and answers null or false to queries while no host
 * is set.
 */
#include "ui/framework/UIDragRecord.h"

namespace tal::ui {
namespace {

DragHost* g_dragHost = nullptr;

}  // namespace

void SetDragHost(DragHost* host) { g_dragHost = host; }

DragHost* GetDragHost() { return g_dragHost; }

UIDragRecord* GameModeDragRecord() { return g_dragHost ? &g_dragHost->GetDragRecord() : nullptr; }

bool CheckDraggedSpecialItem() { return g_dragHost && g_dragHost->CheckDraggedSpecialItem(); }

}  // namespace tal::ui
