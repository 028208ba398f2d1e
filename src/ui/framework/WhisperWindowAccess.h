#pragma once
// What the window manager asks of a whisper window (id 67), which lies above
// the framework: the partner it talks to, the title and the partner's code
// text. The common windows install the class (RegisterWhisperWindowClass).
#include <string>

namespace tal::ui {

class WhisperWindowAccess {
public:
    virtual ~WhisperWindowAccess() = default;
    virtual void SetPartner(const std::string& name, const std::string& title, const std::string& code) = 0;
    virtual const std::string& PartnerName() const = 0;
};

}  // namespace tal::ui
