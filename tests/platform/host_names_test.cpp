// Typed code page 437 names in their host (UTF-8) form.
#include "platform/dos/host_names.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace kelvor::dos {
namespace {

// One row serves both directions: HostForm turns typed into host, DosForm turns host into typed.
// Typed holds code page 437 bytes, host UTF-8.
struct HostFormCase {
  std::string name;
  std::string typed;
  std::string host;
};

class HostForm : public ::testing::TestWithParam<HostFormCase> {};

TEST_P(HostForm, IsTheUtf8OfTheGlyphs) {
  EXPECT_EQ(HostFormOf(GetParam().typed), GetParam().host);
}

// Code 0x01 has a smiley as its glyph in code page 437 but stays a control here, while 0xFF
// becomes the no-break space U+00A0.
INSTANTIATE_TEST_SUITE_P(Cases, HostForm,
                         ::testing::Values(HostFormCase{"ascii", "CATLOG.CFG", "CATLOG.CFG"},
                                           HostFormCase{"accent", "CAF\x82.CFG", "CAF\xC3\xA9.CFG"},
                                           HostFormCase{"box and shade", "\xC9\xB0",
                                                        "\xE2\x95\x94\xE2\x96\x91"},
                                           HostFormCase{"last code", "\xFF", "\xC2\xA0"},
                                           HostFormCase{"controls stay", "A\x01", "A\x01"}),
                         LabelledCaseName());

class DosForm : public ::testing::TestWithParam<HostFormCase> {};

TEST_P(DosForm, IsCodePage437WithAQuestionMarkForTheRest) {
  EXPECT_EQ(DosFormOf(GetParam().host), GetParam().typed);
}

// The literal in "controls" is split after \x1B because the "c" that follows would be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DosForm,
    ::testing::Values(HostFormCase{"ascii", "catlog-games.cfg", "catlog-games.cfg"},
                      HostFormCase{"accents", "caf\x82 \x94l.cfg", "caf\xC3\xA9 \xC3\xB6l.cfg"},
                      HostFormCase{"box and shade", "\xC9\xB0", "\xE2\x95\x94\xE2\x96\x91"},
                      HostFormCase{"no such character", "??.cfg",
                                   "\xE2\x82\xAC\xF0\x9F\x98\x80.cfg"},
                      HostFormCase{"controls", "a?b?c?",
                                   "a\tb\x1B"
                                   "c\x7F"},
                      HostFormCase{"smiley is not a control", "?", "\xE2\x98\xBA"},
                      HostFormCase{"backslash", "a?b", "a\\b"},
                      HostFormCase{"not utf-8", "?? ?(x", "\xFF\xFE \xC3\x28x"},
                      HostFormCase{"overlong and surrogate", "?? ???", "\xC0\xAF \xED\xA0\x80"},
                      HostFormCase{"cut short", "ab??", "ab\xE2\x82"}),
    LabelledCaseName());

}  // namespace
}  // namespace kelvor::dos
