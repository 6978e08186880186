// What the tests of replacements do and look at: a save of one file as the
// files layer makes it, and a file's access list as text.
#pragma once

#include <acl/libacl.h>
#include <sys/acl.h>

#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace kelvor {

// The list's text, numeric ids, "" when it cannot be read.
inline std::string AclTextOf(const std::filesystem::path& file, acl_type_t type = ACL_TYPE_ACCESS) {
  const acl_t list = ::acl_get_file(file.c_str(), type);
  if (list == nullptr) return "";
  char* text = ::acl_to_any_text(list, nullptr, ',', TEXT_NUMERIC_IDS);
  const std::string kept = text != nullptr ? text : "";
  ::acl_free(text);
  ::acl_free(list);
  return kept;
}

// Whether the file system took the list.
inline bool SetAclText(const std::filesystem::path& file, const std::string& text,
                       acl_type_t type = ACL_TYPE_ACCESS) {
  const acl_t list = ::acl_from_text(text.c_str());
  if (list == nullptr) return false;
  const int set = ::acl_set_file(file.c_str(), type, list);
  ::acl_free(list);
  return set == 0;
}

// `name` saved with the one line `text`, through a replacement.
inline void ReplaceWith(TestMachine& machine, const std::string& name, const std::string& text) {
  machine.files.OpenReplacement(1, name);
  machine.files.WriteText(1, text, LineEnd::Yes);
  machine.files.CommitReplacement(1);
}

}  // namespace kelvor
