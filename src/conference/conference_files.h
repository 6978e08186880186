// The files of the add-paths operation and the numbers they are opened under:
// 1 is the configuration file, 2 holds KELVOR.DAT, the CNAMES file or the
// conference list in turn, 3 the conference list while it is written or a
// conference's directory list file.
#pragma once

#include <string_view>

namespace kelvor {

inline constexpr int kConfigFileNumber = 1;
inline constexpr int kReaderFileNumber = 2;
inline constexpr int kListFileNumber = 3;

inline constexpr std::string_view kCnamesLocationFile = "KELVOR.DAT";
inline constexpr std::string_view kConferenceListFile = "Catlog.Dat";

}  // namespace kelvor
