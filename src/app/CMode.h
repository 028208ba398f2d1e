#pragma once
// The mode base class. Only the error box exists yet; the modes and their
// frame loop come with the application shell.
#include <string>

class CMode {
public:
    virtual ~CMode() = default;

    // Shows a modal box with the caption "Error"; text in the service's code page.
    static int ErrorMsg(const std::string& text, int type);
};

// Windows character set to code page, as the text drawing needs it.
int CharsetToCodePage(int charset);

// Code page of the service's texts (949 until the start-up configuration says otherwise).
int ServiceCodePage();
void SetServiceCodePage(int codePage);
