/*
 * Builds each refusal as one piece of text from the values handed in, with no look-up of its own
 * and no line end added.
 */
#include "files/sharing_refusals.h"

namespace kelvor {

std::string LinkRefusalText(std::string_view link_name, std::uint32_t owner) {
  return std::string(link_name) + " is a link that uid " + std::to_string(owner) +
         " made in a shared directory; kelvor will not write through it";
}

std::string GroupNotKeptText(std::string_view group) {
  const std::string name(group);
  return "belongs to group " + name +
         "; kelvor could not keep its group; run kelvor as a member of " + name + " or as root";
}

std::string ModeNotKeptText() {
  return "kelvor could not keep its permission bits; the file system refused them";
}

std::string AccessListNotKeptText() {
  return "kelvor could not keep its access list (ACL); the file system refused it";
}

// Tests seen first, as the other fields may still hold their defaults, process 0 and an empty
// user. A seen process 412 of user root gives "process 412 of user root (not a kelvor) holds it;
// close the file there first".
std::string LockHolderText(const LockHolder& holder) {
  if (!holder.seen) return "held by a process kelvor cannot see";
  std::string text = "process " + std::to_string(holder.process) + " of user " + holder.user;
  text += holder.kelvor ? " (another kelvor)" : " (not a kelvor)";
  return text + " holds it; close the file there first";
}

}  // namespace kelvor
