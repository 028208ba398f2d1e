#pragma once
// The chat layout file "SaveData\\ChatWndInfo_U.lua".
