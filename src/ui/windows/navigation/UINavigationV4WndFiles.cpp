// The navigation window's route files: the list in the pop-up window 26 and
// the chosen file's entries as the results.
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include "app/MainWindow.h"
#include "ui/windows/navigation/NaviDataFiles.h"

void UINavigationV4Wnd::OpenFileList() { tal::navi::OpenNaviDataFileList(*this, GetStartDirectory(), fileNames); }

bool UINavigationV4Wnd::LoadNaviDataFile(int index) {
    if (!tal::navi::LoadNaviDataFileAt(fileNames, index, GetStartDirectory(), this)) return false;
    FillResultList();
    // Only a window event for a replay being recorded.
    SendMsg(this, 6, kFileEventId);
    return true;
}
