// How a name given to an open operation becomes a drive, a name and an
// extension, or a device, or is refused.

#include <gtest/gtest.h>

#include <string>

#include "error_of.h"
#include "services/channels/file_name.h"

namespace cassette::testing {
namespace {

// "drive:name8.ext3" with the padding shown, the device, or the error code.
std::string resolved(const Text& name) {
  ResolvedName result;
  // The error is looked at first, because the result holds nothing useful when the name was
  // refused.
  if (const int error = error_of([&] { result = resolve_name(name); })) {
    return "error " + std::to_string(error);
  }
  // A device is reported without its file part, so a case such as "LPT1:a/b.lbl" expects only the
  // device.
  if (result.device) {
    return "device " + std::to_string(static_cast<int>(*result.device));
  }
  // Name and extension are copied at full width, padding included, so "Hello.lbl" shows as
  // "0:Hello   .lbl" and wrong padding fails the comparison. The drive is printed as a number: 0
  // for the current drive, 1 for A, 25 for Y.
  return std::to_string(result.file.drive) + ":" +
         std::string(result.file.name.begin(), result.file.name.end()) + "." +
         std::string(result.file.extension.begin(), result.file.extension.end());
}

std::string device(Device d) {
  // The text must match what resolved() builds for a device. Using the enum value keeps the tables
  // independent of how the devices are numbered.
  return "device " + std::to_string(static_cast<int>(d));
}

struct NameCase {
  const char* label;
  // The first colon ends the prefix, so "A:B:C.lbl" is the file "B:C" on drive 1. One letter in
  // either case selects a drive, and a longer prefix must be a known device. The communication
  // devices take the rest as options, which may lack a name: 60 bytes are accepted, but 61 with
  // ".lbl" make 65 and give 64.
  Text name;
  // Holds one of the three forms that resolved() returns, so accepted files, devices and refusals
  // share one table.
  std::string expected;
};

// Resolving a name needs no drive or open channel, so the plain googletest base is enough here.
class FileNameTest : public ::testing::TestWithParam<NameCase> {};

// Up to eight bytes form the name and the next three the extension; what follows is ignored.
// "ELEVENLETTR.lbl" therefore gives "ELEVENLE" and "TTR". "NINELETTR.lbl" would leave "R.l" as the
// extension, and its dot makes the name refused, just as "b.l" does in "A.b.lbl". A slash is
// refused in the same way within the stored bytes, but in "ELEVENLETTR/x" it comes after the
// eleventh byte and is never stored.
TEST_P(FileNameTest, Resolves) {
  EXPECT_EQ(resolved(GetParam().name), GetParam().expected);
}

// Every name as the prompt makes it, with ".lbl" after what was typed.
INSTANTIATE_TEST_SUITE_P(
    TypedNames, FileNameTest,
    ::testing::Values(NameCase{"FiveLetters", "Hello.lbl", "0:Hello   .lbl"},
                      NameCase{"EightLetters", "EIGHTLTR.lbl", "0:EIGHTLTR.lbl"},
                      NameCase{"Empty", ".lbl", "error 52"},
                      NameCase{"NineLetters", "NINELETTR.lbl", "error 52"},
                      NameCase{"TenLetters", "TENLETTERS.lbl", "error 52"},
                      NameCase{"ElevenLetters", "ELEVENLETTR.lbl", "0:ELEVENLE.TTR"},
                      NameCase{"TwelveLetters", "TWELVELETTER.lbl", "0:TWELVELE.TTE"},
                      NameCase{"LetterAndDot", "A..lbl", "0:A       .lbl"},
                      NameCase{"EightLettersAndDots", "EIGHTLTR..lbl", "0:EIGHTLTR.lbl"},
                      NameCase{"DotAndOneByte", "A.b.lbl", "error 52"},
                      NameCase{"DotAndTwoBytes", "A.bc.lbl", "error 52"},
                      NameCase{"DotAndThreeBytes", "A.txt.lbl", "0:A       .txt"},
                      NameCase{"DotAndFourBytes", "A.text.lbl", "0:A       .tex"},
                      NameCase{"BlanksAndCaseKept", "Mix tAPE.lbl", "0:Mix tAPE.lbl"},
                      NameCase{"PcBytesKept", "\x82t\xE9.lbl", "0:\x82t\xE9     .lbl"},
                      NameCase{"ControlByte", "AB\x1F.lbl", "error 52"},
                      NameCase{"DriveLetter", "B:TAPE.lbl", "2:TAPE    .lbl"},
                      NameCase{"LowerDriveLetter", "y:TAPE.lbl", "25:TAPE    .lbl"},
                      NameCase{"CurrentDrive", "@:TAPE.lbl", "0:TAPE    .lbl"},
                      NameCase{"DriveZ", "Z:TAPE.lbl", "error 52"},
                      NameCase{"DriveDigit", "1:TAPE.lbl", "error 52"},
                      NameCase{"DriveAlone", "A:.lbl", "error 52"},
                      NameCase{"ColonFirst", ":TAPE.lbl", "error 52"},
                      NameCase{"ColonInName", "A:B:C.lbl", "1:B:C     .lbl"},
                      NameCase{"DeviceAlone", "LPT1:.lbl", "error 52"},
                      NameCase{"PrinterDevice", "LPT1:X.lbl", device(Device::lpt1)},
                      NameCase{"DeviceInAnyCase", "lPt3:X.lbl", device(Device::lpt3)},
                      NameCase{"Screen", "scrn:X.lbl", device(Device::screen)},
                      NameCase{"Keyboard", "KYBD:X.lbl", device(Device::keyboard)},
                      NameCase{"Cassette", "CAS1:X.lbl", device(Device::cassette)},
                      NameCase{"DeviceNameTooLong", "LPT10:X.lbl", "error 52"},
                      NameCase{"UnknownDevice", "DISK:X.lbl", "error 52"},
                      NameCase{"CommunicationOptions", "COM1:" + Text(60, 'o'),
                               device(Device::com1)},
                      NameCase{"OptionsNeedNoName", "com2:.lbl", device(Device::com2)},
                      NameCase{"OptionsTooLong", "COM1:" + Text(61, 'o') + ".lbl", "error 64"}),
    [](const auto& info) { return info.param.label; });

// No stored name reaches outside the drive's directory.
INSTANTIATE_TEST_SUITE_P(
    LeavingTheDirectory, FileNameTest,
    ::testing::Values(NameCase{"ParentDirectory", "../x.lbl", "error 52"},
                      NameCase{"DotDot", "...lbl", "error 52"},
                      NameCase{"SlashInName", "a/b.lbl", "error 52"},
                      NameCase{"AbsolutePath", "/etc/pw.lbl", "error 52"},
                      NameCase{"SlashInExtension", "ab.c/d.lbl", "error 52"},
                      NameCase{"ParentOnDrive", "A:../x.lbl", "error 52"},
                      NameCase{"SlashBeyondTheEleventh", "ELEVENLETTR/x", "0:ELEVENLE.TTR"},
                      NameCase{"DeviceNameUnused", "LPT1:a/b.lbl", device(Device::lpt1)}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace cassette::testing
