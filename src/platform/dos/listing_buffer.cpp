/*
 * Holds one block that lives either on the heap or in an anonymous mapping of its own, and moves
 * it between the two as its capacity crosses the threshold. Resize and ShrinkToFit choose the new
 * capacity, and Reallocate makes the change. The mapped flag must match where the block came from,
 * since Release and Reallocate pick the system call by it.
 */
#include "platform/dos/listing_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace kelvor::dos {
namespace {

// Below this a block comes from the heap: pages of its own would waste most
// of a page on the listing of a small directory.
constexpr std::size_t kMappedFrom = 256 * 1024;

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t WholePages(std::size_t bytes) {
  const std::size_t page = PageSize();
  return (bytes + page - 1) / page * page;
}

}  // namespace

ListingBuffer::ListingBuffer(ListingBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

ListingBuffer& ListingBuffer::operator=(ListingBuffer&& other) noexcept {
  // Without this test a self-assignment would free the block and lose its contents.
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

void ListingBuffer::Resize(std::size_t size) {
  if (size > capacity_) {
    // Mapped pages cost nothing until written: doubling is free there.
    Reallocate(std::max({size, capacity_ * 2, std::size_t{64}}));
  }
  size_ = size;
}

void ListingBuffer::ShrinkToFit() {
  if (size_ == 0) {
    Release();
    return;
  }
  // A mapping is held in whole pages: with pages of 4096 bytes, 300,000 bytes in a capacity of
  // 303,104 stay as they are.
  if (mapped_ ? WholePages(size_) < capacity_ : size_ < capacity_) Reallocate(size_);
}

void ListingBuffer::Release() {
  if (data_ != nullptr) {
    if (mapped_) {
      ::munmap(data_, capacity_);
    } else {
      std::free(data_);
    }
  }
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  mapped_ = false;
}

void ListingBuffer::Reallocate(std::size_t capacity) {
  if (capacity >= kMappedFrom) {
    capacity = WholePages(capacity);
    void* block;
    if (mapped_) {
      // The pages may move to another address, so pointers into the old block must not be used
      // afterwards. On failure the old block stays in place.
      block = ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    } else {
      block = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (block != MAP_FAILED && data_ != nullptr) {
        std::memcpy(block, data_, std::min(size_, capacity));
        std::free(data_);
      }
    }
    if (block == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(block);
    mapped_ = true;
  } else if (mapped_) {
    // The heap block is obtained before the mapping goes, so a failed allocation leaves the buffer
    // as it was.
    void* block = std::malloc(capacity);
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, data_, std::min(size_, capacity));
    ::munmap(data_, capacity_);
    data_ = static_cast<char*>(block);
    mapped_ = false;
  } else {
    // With no block yet, data_ is null and realloc acts as malloc.
    void* block = std::realloc(data_, capacity);
    if (block == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(block);
  }
  capacity_ = capacity;
  size_ = std::min(size_, capacity_);
}

}  // namespace kelvor::dos
