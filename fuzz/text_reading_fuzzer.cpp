// The line, field and integer readers of the text files against a reference
// in memory: a file read through the file buffer gives exactly what the same
// bytes give when read one byte at a time, and the same errors.
//
// Input: a count byte n, n operation bytes (each maybe followed by its own
// argument byte), then the bytes of the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/text_file_reading.h"
#include "support/fuzz_machine.h"

namespace kelvor::fuzz {
namespace {

namespace reading = text_reading;

// The bytes in memory, handed over one at a time: every reader takes its
// slow path, and no buffer edge is in a different place than in the file.
class OneByteSource {
 public:
  explicit OneByteSource(std::string_view text) : text_(text) {}
  int Peek() const {
    if (at_ >= text_.size()) return -1;
    const auto c = static_cast<unsigned char>(text_[at_]);
    return c == reading::kEndOfData ? -1 : c;
  }
  void Take() { ++at_; }
  std::string_view Run() const { return text_.substr(at_, at_ < text_.size() ? 1 : 0); }
  void Consume(std::size_t count) { at_ += count; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

enum class Operation { Line, Field, Integer, Chars, AtEnd };

struct Step {
  Operation operation;
  int count = 0;  // for Chars
};

// What one step gave: its text (an integer as its digits), or the error.
struct Outcome {
  std::string text;
  int error = 0;
  bool operator==(const Outcome&) const = default;
};

template <typename Body>
Outcome OutcomeOf(Body&& body) {
  try {
    return Outcome{body(), 0};
  } catch (const ProgramError& failure) {
    return Outcome{"", failure.Number()};
  }
}

template <typename Source>
Outcome ReadFrom(Source& in, const Step& step) {
  return OutcomeOf([&]() -> std::string {
    switch (step.operation) {
      case Operation::Line:
        return reading::ReadLineFrom(in);
      case Operation::Field:
        return reading::ReadFieldFrom(in);
      case Operation::Integer:
        return std::to_string(reading::IntegerFieldNumber(reading::ReadIntegerFieldTextFrom(in)));
      case Operation::Chars: {
        std::string out;
        while (out.size() < static_cast<std::size_t>(step.count)) {
          const int c = in.Peek();
          if (c < 0) RaiseError(error::kInputPastEndOfFile);
          in.Take();
          out.push_back(static_cast<char>(c));
        }
        return out;
      }
      case Operation::AtEnd:
        return in.Peek() < 0 ? "-1" : "0";
    }
    return {};
  });
}

Outcome ReadFromFile(TextFiles& files, const Step& step) {
  return OutcomeOf([&]() -> std::string {
    switch (step.operation) {
      case Operation::Line:
        return files.ReadLine(1);
      case Operation::Field:
        return files.ReadField(1);
      case Operation::Integer:
        return std::to_string(files.ReadIntegerField(1));
      case Operation::Chars:
        return files.ReadChars(1, step.count);
      case Operation::AtEnd:
        return std::to_string(files.AtEndOfFile(1));
    }
    return {};
  });
}

}  // namespace
}  // namespace kelvor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvor;
  using namespace kelvor::fuzz;
  InputBytes input(data, size);
  std::vector<Step> steps;
  for (int n = input.Byte() % 64; n > 0 && !input.Empty(); --n) {
    const std::uint8_t byte = input.Byte();
    Step step{static_cast<Operation>(byte % 5)};
    if (step.operation == Operation::Chars) step.count = input.Byte() * 3;
    steps.push_back(step);
  }
  // Reading past the file's end: the errors must agree there too.
  steps.push_back({Operation::Line});
  steps.push_back({Operation::Field});
  const std::string bytes(input.Rest());

  FuzzMachine machine;
  machine.WriteFile("DATA.TXT", bytes);
  machine.files.OpenFile(1, "DATA.TXT", FileMode::ForInput);
  OneByteSource one_by_one(bytes);
  reading::TextSource whole(bytes);
  for (const Step& step : steps) {
    const Outcome expected = ReadFrom(one_by_one, step);
    Check(ReadFrom(whole, step) == expected, "the whole-run reader disagrees");
    Check(ReadFromFile(machine.files, step) == expected, "the file reader disagrees");
  }
  machine.files.CloseFile(1);
  Check(machine.host.OpenCount() == 0, "a descriptor is left open");
  return 0;
}
