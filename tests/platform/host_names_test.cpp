// Typed code page 437 names in their host (UTF-8) form.
#include "platform/dos/host_names.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace kelvor::dos {
namespace {

struct HostFormCase {
  std::string name;
  std::string typed;
  std::string host;
};

class HostForm : public ::testing::TestWithParam<HostFormCase> {};

TEST_P(HostForm, IsTheUtf8OfTheGlyphs) {
  EXPECT_EQ(HostFormOf(GetParam().typed), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostForm,
                         ::testing::Values(HostFormCase{"ascii", "CATLOG.CFG", "CATLOG.CFG"},
                                           HostFormCase{"accent", "CAF\x82.CFG", "CAF\xC3\xA9.CFG"},
                                           HostFormCase{"box and shade", "\xC9\xB0",
                                                        "\xE2\x95\x94\xE2\x96\x91"},
                                           HostFormCase{"last code", "\xFF", "\xC2\xA0"},
                                           HostFormCase{"controls stay", "A\x01", "A\x01"}),
                         LabelledCaseName());

}  // namespace
}  // namespace kelvor::dos
