#pragma once
// The interface folder that control bitmaps live under ("유저인터페이스\").
inline constexpr const char* kUiFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";
