// The characters of the terminal's character set, byte by byte: UTF-8 (the
// strict form: no overlong forms, no surrogates), ASCII (the C and POSIX
// locales: a byte of 80h or above is no character), or any other set of the
// locale through iconv (ISO-8859-1, ISO-8859-15, ...).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kelvor {

class CharacterDecoder {
 public:
  enum class Result {
    Character,      // `character` is complete
    Pending,        // the byte starts or goes on with a character
    Invalid,        // the byte, and what was pending, is no character
    InvalidBefore,  // what was pending is no character; give the byte again
  };

  // `codeset` as nl_langinfo(CODESET) names it; a set iconv does not know is
  // taken as ASCII.
  explicit CharacterDecoder(std::string_view codeset);
  ~CharacterDecoder();
  CharacterDecoder(CharacterDecoder&&) noexcept;
  CharacterDecoder& operator=(CharacterDecoder&&) noexcept;

  // Any byte but a control character; an ASCII byte is a character at once
  // unless it may go on with a pending one (some sets have such bytes).
  Result Byte(std::uint8_t byte, char32_t& character);
  // Whether a character has begun and is not complete.
  bool Pending() const { return !pending_.empty(); }
  // Drops what is pending (it is no character).
  void Drop();

 private:
  enum class Kind { Utf8, Ascii, Other };
  Result Utf8Byte(std::uint8_t byte, char32_t& character);
  Result OtherByte(std::uint8_t byte, char32_t& character);

  Kind kind_ = Kind::Ascii;
  struct Converter;
  std::unique_ptr<Converter> converter_;  // for other sets
  std::string pending_;
  int utf8_needed_ = 0;  // bytes still to come of a UTF-8 character
  char32_t utf8_value_ = 0;
};

}  // namespace kelvor
