// Growable blocks of memory for directory listings. A large block is pages
// mapped for it alone: it grows and shrinks in place without a copy, only
// the pages written to take memory, and they go back to the system the
// moment the block is freed. A listing of a million names so costs its own
// size while it is made, not that and a copy of it.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace kelvor::dos {

class ListingBuffer {
 public:
  ListingBuffer() = default;
  ~ListingBuffer() { Release(); }
  ListingBuffer(ListingBuffer&& other) noexcept;
  ListingBuffer& operator=(ListingBuffer&& other) noexcept;
  ListingBuffer(const ListingBuffer&) = delete;
  ListingBuffer& operator=(const ListingBuffer&) = delete;

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  // What the block holds from the system, used or not.
  std::size_t Bytes() const { return capacity_; }

  // New bytes are left as they are (not cleared).
  void Resize(std::size_t size);
  void Append(const void* bytes, std::size_t count) {
    const std::size_t at = size_;
    Resize(size_ + count);
    if (count != 0) std::memcpy(data_ + at, bytes, count);
  }
  // Gives back what lies past the size.
  void ShrinkToFit();
  void Release();

 private:
  void Reallocate(std::size_t capacity);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool mapped_ = false;
};

// An array of plain values in a ListingBuffer.
template <typename T>
class ListingArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  std::size_t size() const { return bytes_.size() / sizeof(T); }
  bool empty() const { return size() == 0; }
  T* data() { return reinterpret_cast<T*>(bytes_.data()); }
  const T* data() const { return reinterpret_cast<const T*>(bytes_.data()); }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size(); }
  T* begin() { return data(); }
  T* end() { return data() + size(); }
  void push_back(const T& value) { bytes_.Append(&value, sizeof(T)); }
  void resize(std::size_t count) { bytes_.Resize(count * sizeof(T)); }
  void ShrinkToFit() { bytes_.ShrinkToFit(); }
  void Release() { bytes_.Release(); }
  std::size_t Bytes() const { return bytes_.Bytes(); }
  // The block itself, to be taken over as an array of another type.
  ListingBuffer& Buffer() { return bytes_; }

 private:
  ListingBuffer bytes_;
};

}  // namespace kelvor::dos
