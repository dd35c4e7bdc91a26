#pragma once
// The one place stb_image and stb_image_write are configured; StbImage.cpp holds
// their implementations for the whole program. Image sizes are capped so a hostile
// file cannot ask for gigabytes.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
