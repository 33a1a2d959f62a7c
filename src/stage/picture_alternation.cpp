#include "stage/picture_alternation.h"

#include "engine/node.h"
#include "stage/stage_object.h"

namespace TrovikEditor {

PictureAlternation::Slot PictureAlternation::Add(StageObject& owner) {
  clocks_.push_back(Clock{.node = &owner.node()});
  pictures_.emplace_back();
  owners_.push_back(&owner);
  // The object was just added to its node, which changed the tree: the next
  // tick reads whether it is shown.
  countingStale_ = true;
  return static_cast<Slot>(clocks_.size() - 1);
}

void PictureAlternation::Remove(Slot slot) {
  const Slot last = static_cast<Slot>(clocks_.size() - 1);
  if (slot != last) {
    clocks_[slot] = clocks_[last];
    pictures_[slot] = std::move(pictures_[last]);
    owners_[slot] = owners_[last];
    owners_[slot]->_alternationSlot = slot;
  }
  clocks_.pop_back();
  pictures_.pop_back();
  owners_.pop_back();
  countingStale_ = true;
}

void PictureAlternation::SetPictures(Slot slot, const trovik::SpriteHandle& first, const trovik::SpriteHandle& second,
                                     float period) {
  Clock& clock = clocks_[slot];
  clock.alternates = true;
  clock.period = period;
  pictures_[slot].sprites[0] = first;
  pictures_[slot].sprites[1] = second;
  countingStale_ = true;
}

void PictureAlternation::ClearPictures(Slot slot) {
  clocks_[slot].alternates = false;
  clocks_[slot].period = 0;
  pictures_[slot].sprites[0] = pictures_[slot].sprites[1] = nullptr;
  countingStale_ = true;
}

void PictureAlternation::ReadWhichAreShown() {
  for (std::size_t i = 0; i < clocks_.size(); ++i) clocks_[i].shown = owners_[i]->isActiveAndEnabled();
  countingStale_ = true;
}

void PictureAlternation::FindCounting() {
  counting_.clear();
  for (std::size_t i = 0; i < clocks_.size(); ++i) {
    const Clock& clock = clocks_[i];
    if (clock.alternates && clock.started && clock.shown) counting_.push_back(static_cast<Slot>(i));
  }
  countingStale_ = false;
}

void PictureAlternation::ShowNext(Clock& clock, const Pictures& pictures) {
  clock.count = 0;
  clock.picture ^= 1;
  const trovik::SpriteHandle& sprite = pictures.sprites[clock.picture];
  trovik::Node& n = *clock.node;
  n.EnsureImage().sprite = sprite;
  if (sprite) n.setSize(trovik::Vec2{static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
}

void PictureAlternation::Advance(float deltaTime, std::uint64_t treeVersion) {
  if (treeVersion != seenTreeVersion_) {
    ReadWhichAreShown();
    seenTreeVersion_ = treeVersion;
  }
  if (countingStale_) FindCounting();
  // The swaps are gathered a batch at a time, with their nodes asked for as
  // they are found: on a large stage the nodes are far apart in memory, and
  // one at a time every swap would wait for its own node.
  constexpr std::size_t kBatch = 32;
  std::uint32_t due[kBatch];
  std::size_t pending = 0;
  auto swapPending = [&] {
    for (std::size_t k = 0; k < pending; ++k) ShowNext(clocks_[due[k]], pictures_[due[k]]);
    pending = 0;
  };
  for (const Slot slot : counting_) {
    Clock& clock = clocks_[slot];
    clock.count += deltaTime;
    if (!(clock.count > clock.period)) continue;
    clock.node->PrefetchPictureAndBox();
    due[pending++] = slot;
    if (pending == kBatch) swapPending();
  }
  swapPending();
}

}  // namespace TrovikEditor
