// The words stderr gives when a save is refused for the sake of another
// user or another program: a link not followed, what a replacement could
// not keep, who holds the lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvor {

// "CATLOG.CFG is a link that uid 65534 made in a shared directory; kelvor
// will not write through it".
std::string LinkRefusalText(std::string_view link_name, std::uint32_t owner);

std::string GroupNotKeptText(std::string_view group);
std::string ModeNotKeptText();
std::string AccessListNotKeptText();

// Who holds a lock, as /proc tells it.
struct LockHolder {
  bool seen = false;  // false where /proc hides the holder
  int process = 0;
  std::string user;
  bool kelvor = false;
};

std::string LockHolderText(const LockHolder& holder);

}  // namespace kelvor
