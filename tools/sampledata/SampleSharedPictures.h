#pragma once
// Pictures several windows load under one path. Each has one painter, kept
// beside the window that drew it first; every other window's painter calls
// it, so that the sample set holds one picture per path.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

using SharedPictureFiles = std::map<std::string, std::vector<uint8_t>>;

// "btn_ok", "btn_cancel", "btn_next", "btn_find", "btn_exchange" in three
// states, and the greyed "btn_ok_dis" and "btn_exchange_dis".
void AddSampleCommonButtons(SharedPictureFiles& files);
// "basic_interface/arw_left" and "arw_right".
void AddSampleSideArrows(SharedPictureFiles& files);
// "basic_interface/grp_online" and "grp_offline".
void AddSampleOnlineMarks(SharedPictureFiles& files);
// The mail windows' backdrop, coin and item shadows.
void AddSampleMailboxPictures(SharedPictureFiles& files);
// "btn_resize": the frames' resize grip.
void AddSampleResizeGrip(SharedPictureFiles& files);
// "checkbox_0" and "checkbox_1".
void AddSampleCheckBoxes(SharedPictureFiles& files);
// "radiobtn_off", "radiobtn_on" and "radiobtn_on1".
void AddSampleRadioButtons(SharedPictureFiles& files);
// "renewalparty/icon_jobs_<job>" of the sample jobs.
void AddSampleJobIcons(SharedPictureFiles& files);
// "scroll1left" and "scroll1right".
void AddSampleScrollArrows(SharedPictureFiles& files);
// "win_msgbox": the usual message box's panel.
void AddSampleMessageBoxPanel(SharedPictureFiles& files);

}  // namespace tal::tools
