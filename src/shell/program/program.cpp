/*
 * Supplies the box edges for the title and menu screens and switches off the menu's key traps.
 */
#include "shell/program/program.h"

namespace kelvor {

namespace {
std::string Rule(char left, char right) {
  std::string rule(1, left);
  // With both corners 74 characters: columns 4 to 77.
  rule.append(72, '\xC4');
  rule.push_back(right);
  return rule;
}
}  // namespace

std::string BoxTop() { return Rule('\xD6', '\xB7'); }
std::string BoxBottom() { return Rule('\xD3', '\xBD'); }

void DisableMenuTraps(Console& console) {
  for (int slot = 15; slot <= 18; ++slot) console.DisableTrap(slot);
}

}  // namespace kelvor
