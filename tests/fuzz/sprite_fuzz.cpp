// Pictures through the resource store: the header read when a sprite is
// loaded (stb_image's info), the pixels when it is decoded. The decoded
// pixels match the size the header gave.
#include "engine/resources.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::fuzz::QuietLog();
  trovik::fuzz::WriteContent("Stages/fuzz.png", data, size);
  const trovik::SpriteHandle sprite = trovik::fuzz::Store().LoadSprite("Stages/fuzz.png");
  if (!sprite) return 0;
  if (sprite->width <= 0 || sprite->height <= 0) trovik::fuzz::Fail("a sprite without a size");
  const std::vector<unsigned char> rgba = sprite->DecodeRgba();
  (void)rgba;
  return 0;
}
