// The text of a board's files as the end-to-end runs, the crash loop and the
// benchmarks write them: padded fields, a conference's block of CNAMES and a
// record of a directory list.
#pragma once

#include <cstddef>
#include <string>

namespace kelvor::e2e {

// `text` cut or filled with blanks to `width` characters.
inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// One conference's 33 lines of CNAMES, each ended with CR LF: its name, then
// items 2 to 33, where item 31 is the path of its directory list.
inline std::string CnamesBlock(const std::string& name, const std::string& list_path) {
  std::string bytes = name + "\r\n";
  for (int item = 2; item <= 33; ++item)
    bytes += (item == 31 ? list_path : "item " + std::to_string(item)) + "\r\n";
  return bytes;
}

// One record of a directory list: the path (30 characters), a field the
// program passes over (30), the description (35) and the record's last byte.
inline std::string ListRecord(const std::string& path, const std::string& passed_over,
                              const std::string& description) {
  return Padded(path, 30) + Padded(passed_over, 30) + Padded(description, 35) + "x";
}

// The description and the path of area `i` in the boards the runs make, each
// at its field's width.
inline std::string AreaDescription(int i) {
  return Padded("Files of area " + std::to_string(i), 35);
}
inline std::string AreaPath(int i) {
  return Padded("C:\\FILES\\D" + std::to_string(i), 30);
}

// A configuration as key 1 makes it, CR LF after every line: key 3 takes
// only a configuration.
inline std::string FreshConfigurationBytes() {
  std::string bytes;
  for (int line = 1; line <= 20; ++line)
    bytes += (line == 4 ? std::string() : "setting " + std::to_string(line)) + "\r\n";
  return bytes + "1\r\n Torvi Software Design\r\nVORNTAB\r\n";
}

}  // namespace kelvor::e2e
