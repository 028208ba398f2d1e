#pragma once
// Registers the windows opened for one occasion: the character choice and rename of the login,
// the rebirth menu, the memorial dungeon and the collection slot machine.
void RegisterOccasionWindows();
