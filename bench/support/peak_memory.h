// The process's peak resident memory so far, in megabytes. It only grows:
// run one benchmark per process to read one benchmark's peak.
#pragma once

#include <sys/resource.h>

namespace kelvor::bench {

inline double PeakResidentMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace kelvor::bench
