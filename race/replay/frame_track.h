#pragma once
// The frames of one recorded vehicle, in recording order: an append-only
// list stored in fixed blocks, so a long recording grows without copying
// and holds at most one partly used block beyond its frames (a doubling
// vector would hold up to twice the memory).
#include <cstddef>
#include <memory>
#include <vector>

#include "race/replay/vehicle_state.h"

class FrameTrack {
 public:
  static constexpr size_t kBlockFrames = 2048;

  FrameTrack() = default;
  FrameTrack(const FrameTrack& other) { *this = other; }
  FrameTrack& operator=(const FrameTrack& other);
  FrameTrack(FrameTrack&&) noexcept = default;
  FrameTrack& operator=(FrameTrack&&) noexcept = default;

  void push_back(const VehicleState& state) {
    if (size_ == blocks_.size() * kBlockFrames)
      blocks_.push_back(std::make_unique_for_overwrite<VehicleState[]>(kBlockFrames));
    blocks_[size_ / kBlockFrames][size_ % kBlockFrames] = state;
    ++size_;
  }
  const VehicleState& operator[](size_t i) const {
    return blocks_[i / kBlockFrames][i % kBlockFrames];
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }
  // Bytes held by the frames' blocks.
  size_t MemoryBytes() const { return blocks_.size() * kBlockFrames * sizeof(VehicleState); }

 private:
  std::vector<std::unique_ptr<VehicleState[]>> blocks_;
  size_t size_ = 0;
};

inline FrameTrack& FrameTrack::operator=(const FrameTrack& other) {
  if (this == &other) return *this;
  clear();
  for (size_t i = 0; i < other.size(); ++i) push_back(other[i]);
  return *this;
}
