/*
 * Destroying an image gives its texture back through the installed maker's free.
 */
#include "resource/CSprImage.h"

#include "resource/SprTextureMaker.h"

CSprImage::~CSprImage() {
    if (!texture) return;
    if (const tal::SprTextureMaker* maker = tal::GetSprTextureMaker(); maker && maker->free) maker->free(texture);
}
