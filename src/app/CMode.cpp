#include "app/CMode.h"

#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <atomic>

namespace {

std::atomic<int> g_serviceCodePage{949};

}  // namespace

int CMode::ErrorMsg(const std::string& text, int type) {
    // The display device's GDI surface does not exist yet; nothing to leave.
    return tal::platform::ShowMessageBox("Error", tal::platform::ToUtf8(ServiceCodePage(), text), type);
}

int CharsetToCodePage(int charset) {
    switch (charset) {
        case 128: return 932;
        case 129: return 949;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        default: return 1252;
    }
}

int ServiceCodePage() { return g_serviceCodePage; }
void SetServiceCodePage(int codePage) { g_serviceCodePage = codePage; }
