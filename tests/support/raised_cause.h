// The error a step raises together with its stderr line: what the tests of
// failure causes look at.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "console/error.h"
#include "files/error_hints.h"

namespace kelvor {

struct RaisedError {
  int number = 0;    // 0: the step raised no error
  std::string line;  // ErrorCauseLine of it
};

inline RaisedError RaisedBy(const std::function<void()>& step,
                            std::span<const FileHint> own_hints = {}) {
  try {
    step();
  } catch (const ProgramError& failure) {
    return {failure.Number(), ErrorCauseLine(failure, own_hints)};
  }
  return {};
}

// An expected line written with <C> for drive C:'s host directory `root`.
inline std::string OnDriveC(std::string line, const std::filesystem::path& root) {
  if (const std::size_t at = line.find("<C>"); at != std::string::npos)
    line.replace(at, 3, root.string());
  return line;
}

}  // namespace kelvor
