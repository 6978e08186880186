/*
 * Answers file requests without touching a file. Opening, reading, writing, positioning,
 * replacing, deleting and changing directory raise error 5 through RaiseError, whatever the
 * arguments. Closing does nothing, and IntegerFieldValue gives 0 for every text.
 */
#include "console/text_files.h"

#include "console/error.h"
#include "platform/dos/dos.h"

namespace kelvor {

struct TextFiles::OpenFileRecord {};

TextFiles::TextFiles(dos::Dos& dos) : dos_(dos) {}
TextFiles::~TextFiles() = default;
void TextFiles::OpenFile(int, std::string_view, FileMode) {
  // The default argument of RaiseError is evaluated at the call, so each method reports its own
  // line.
  RaiseError(error::kIllegalFunctionCall);
}
// Raises nothing, so closing a number whose opening was refused brings no second error.
void TextFiles::CloseFile(int) {}
void TextFiles::WriteText(int, std::string_view, LineEnd) {
  RaiseError(error::kIllegalFunctionCall);
}
void TextFiles::WriteInteger(int, int, LineEnd) {
  RaiseError(error::kIllegalFunctionCall);
}
std::string TextFiles::ReadLine(int) {
  // RaiseError is [[noreturn]], so no return statement has to follow.
  RaiseError(error::kIllegalFunctionCall);
}
std::string TextFiles::ReadField(int) {
  RaiseError(error::kIllegalFunctionCall);
}
short TextFiles::ReadIntegerField(int) {
  RaiseError(error::kIllegalFunctionCall);
}
std::string TextFiles::ReadChars(int, int) {
  RaiseError(error::kIllegalFunctionCall);
}
short TextFiles::AtEndOfFile(int) {
  RaiseError(error::kIllegalFunctionCall);
}
void TextFiles::SetFilePosition(int, std::int32_t) {
  RaiseError(error::kIllegalFunctionCall);
}
void TextFiles::DeleteFiles(std::string_view) {
  RaiseError(error::kIllegalFunctionCall);
}
void TextFiles::ChangeDirectory(std::string_view) {
  RaiseError(error::kIllegalFunctionCall);
}
void TextFiles::OpenReplacement(int, std::string_view) {
  RaiseError(error::kIllegalFunctionCall);
}
void TextFiles::CommitReplacement(int) {
  RaiseError(error::kIllegalFunctionCall);
}
void TextFiles::CloseAllFiles() {}
short TextFiles::IntegerFieldValue(std::string_view) {
  return 0;
}

}  // namespace kelvor
