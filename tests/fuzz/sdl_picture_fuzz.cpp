// Pictures as the desktop window draws them: the sprite decoded for the
// compositor (SpriteImages), and resampled to the sizes it is drawn at.
#include "backends/sdl/scaled_images.h"
#include "backends/sdl/sprite_images.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::fuzz::QuietLog();
  trovik::fuzz::WriteContent("Stages/fuzz.png", data, size);
  const trovik::SpriteHandle sprite = trovik::fuzz::Store().LoadSprite("Stages/fuzz.png");
  if (!sprite) return 0;
  trovik::sdl::SpriteImages pictures;
  const trovik::sdl::PixelImage* picture = pictures.Picture(sprite);
  if (!picture) return 0;
  if (picture->width != sprite->width || picture->height != sprite->height ||
      picture->pixels.size() != static_cast<std::size_t>(picture->width) * picture->height)
    trovik::fuzz::Fail("the decoded picture does not have the sprite's size");
  trovik::sdl::ScaledImages scaled;
  (void)scaled.At(*picture, picture->width / 2 + 1, picture->height * 2);
  (void)scaled.At(*picture, 3, 1);
  return 0;
}
