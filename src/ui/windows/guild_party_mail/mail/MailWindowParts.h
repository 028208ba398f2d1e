#pragma once
// What the mail windows share: their bitmap folder, their buttons, the
// yes/no question, chat lines and their own requests.
#include <cstdint>
#include <string>
#include <vector>

class CBitmapRes;
class UIBitmapButton;
class UIWindow;

namespace tal::mail {

inline constexpr uint32_t kNoticeColour = 0x64FFFF;
inline constexpr int kYes = 172;
// Game mode messages.
inline constexpr int kMsgRead = 194;
inline constexpr int kMsgDelete = 196;
inline constexpr int kMsgWrite = 268;
inline constexpr int kComposeWindow = 264;
inline constexpr int kContentsWindow = 265;
inline constexpr int kInboxWindow = 263;

// A bitmap of the mail system's folder.
std::string Picture(const char* name);
CBitmapRes* LoadPicture(const char* name);
// A button of three state bitmaps "<stem>_out.bmp", "_over.bmp", "_press.bmp", sized to them.
UIBitmapButton* MakeButton(UIWindow& parent, int id, int bx, int by, const char* stem);
// The yes/no question; true on yes.
bool Ask(const std::string& text);
void ChatLine(int message);
void SendRequest(const std::vector<uint8_t>& packet);

}  // namespace tal::mail
