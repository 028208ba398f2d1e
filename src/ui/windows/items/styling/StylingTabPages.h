#pragma once
// Installs the styling shop's accessory and favourites pages as the makers
// of their tabs.
void RegisterStylingTabPages();
