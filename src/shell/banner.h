// The title screen's banner: the two product words in box-drawing letters.
#pragma once

#include <array>
#include <string>

namespace kelvor {

// Six rows of code page 437 text: Quibendorf on the first three, Professional
// on the last three.
std::array<std::string, 6> BannerRows();

}  // namespace kelvor
