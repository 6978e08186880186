/*
 * Turns a byte stream into characters by one of three ways, chosen once from the codeset name:
 * UTF-8 by hand, plain ASCII, or iconv. The bytes of an unfinished character stay in pending_
 * between calls, and finishing or rejecting the character clears them. On InvalidBefore the last
 * byte has not been used, so the caller must give it again.
 */
#include "platform/terminal/character_decoder.h"

#include <iconv.h>

#include <array>
#include <cerrno>

#include "platform/utf8.h"

namespace kelvor {
namespace {

// The longest character of any set iconv is asked about.
constexpr std::size_t kMaxCharacterBytes = 6;

}  // namespace

struct CharacterDecoder::Converter {
  iconv_t handle;
  ~Converter() { iconv_close(handle); }
};

CharacterDecoder::CharacterDecoder(std::string_view codeset) {
  const std::string name(codeset);
  if (name == "UTF-8") {
    kind_ = Kind::Utf8;
    return;
  }
  if (name == "ANSI_X3.4-1968" || name.empty()) return;
  // The byte order is named so that iconv writes no byte order mark and OtherByte can join the
  // four bytes low byte first.
  const iconv_t handle = iconv_open("UTF-32LE", name.c_str());
  if (handle == reinterpret_cast<iconv_t>(-1)) return;
  converter_.reset(new Converter{handle});
  kind_ = Kind::Other;
}

// Defaulted here, where Converter is complete, because unique_ptr needs the full type to delete
// it.
CharacterDecoder::~CharacterDecoder() = default;
CharacterDecoder::CharacterDecoder(CharacterDecoder&&) noexcept = default;
CharacterDecoder& CharacterDecoder::operator=(CharacterDecoder&&) noexcept = default;

void CharacterDecoder::Drop() {
  pending_.clear();
  utf8_needed_ = 0;
  // Clearing pending_ is not enough: iconv may hold a shift state, and this call resets it.
  if (converter_) iconv(converter_->handle, nullptr, nullptr, nullptr, nullptr);
}

CharacterDecoder::Result CharacterDecoder::Byte(std::uint8_t byte, char32_t& character) {
  switch (kind_) {
    case Kind::Utf8:
      return Utf8Byte(byte, character);
    case Kind::Other:
      return OtherByte(byte, character);
    case Kind::Ascii:
      break;
  }
  if (byte >= 0x80) return Result::Invalid;
  character = byte;
  return Result::Character;
}

CharacterDecoder::Result CharacterDecoder::Utf8Byte(std::uint8_t byte, char32_t& character) {
  if (!pending_.empty()) {
    const auto lead = static_cast<std::uint8_t>(pending_.front());
    // The range allowed for a second byte depends on the lead byte; later bytes need only be
    // continuations.
    const bool fits =
        pending_.size() == 1 ? Utf8SecondByteFits(lead, byte) : IsUtf8Continuation(byte);
    if (!fits) {
      Drop();
      return Result::InvalidBefore;
    }
    pending_.push_back(static_cast<char>(byte));
    // Each byte adds six bits: E2 82 AC goes from 2 to 82h to 20ACh.
    utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
    if (--utf8_needed_ > 0) return Result::Pending;
    character = utf8_value_;
    pending_.clear();
    return Result::Character;
  }
  if (byte < 0x80) {
    character = byte;
    return Result::Character;
  }
  const std::size_t length = Utf8Length(byte);
  if (length == 0) return Result::Invalid;
  utf8_needed_ = static_cast<int>(length) - 1;
  utf8_value_ = Utf8LeadBits(byte, length);
  pending_.push_back(static_cast<char>(byte));
  return Result::Pending;
}

CharacterDecoder::Result CharacterDecoder::OtherByte(std::uint8_t byte, char32_t& character) {
  if (pending_.empty() && byte < 0x80) {
    character = byte;
    return Result::Character;
  }
  // All the pending bytes are offered to iconv again each time, since it does not consume an
  // incomplete character.
  pending_.push_back(static_cast<char>(byte));
  char* in = pending_.data();
  std::size_t in_left = pending_.size();
  std::array<unsigned char, 4 * kMaxCharacterBytes> out{};
  char* out_at = reinterpret_cast<char*>(out.data());
  std::size_t out_left = out.size();
  const std::size_t result = iconv(converter_->handle, &in, &in_left, &out_at, &out_left);
  const std::size_t produced = out.size() - out_left;
  if (result != static_cast<std::size_t>(-1) && in_left == 0 && produced >= 4) {
    character = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    pending_.clear();
    return Result::Character;
  }
  if (result != static_cast<std::size_t>(-1) && in_left == 0) {
    pending_.clear();  // a shift between the set's halves: no character yet
    return Result::Pending;
  }
  if (result == static_cast<std::size_t>(-1) && errno == EINVAL &&
      pending_.size() < kMaxCharacterBytes) {
    return Result::Pending;  // the character goes on in the next byte
  }
  // Read before Drop clears pending_: a lone byte is itself bad, but after others it may start a
  // new character.
  const bool alone = pending_.size() == 1;
  Drop();
  return alone ? Result::Invalid : Result::InvalidBefore;
}

}  // namespace kelvor
