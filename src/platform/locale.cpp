#include "platform/locale.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kelvor {
namespace {

bool CodesetIsUtf8() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

const char* LocaleCharacterSet() {
  return nl_langinfo(CODESET);
}

bool UseLocale() {
  // Only the characters come from the user's locale: numbers, messages and
  // sorting stay as the "C" locale has them, whatever the user's language.
  const bool found = std::setlocale(LC_CTYPE, "") != nullptr;
  if (CodesetIsUtf8()) return true;
  if (found) return false;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string wanted(value);
    for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool asks_utf8 =
        wanted.find("utf-8") != std::string::npos || wanted.find("utf8") != std::string::npos;
    if (!asks_utf8) return false;
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && CodesetIsUtf8();
  }
  return false;
}

}  // namespace kelvor
