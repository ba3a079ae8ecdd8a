// tests/support/line_input_test.cpp: ReadLine and GetChoice with a remote caller.
#include <string>

#include "common/door_test.h"
#include "kit/door_info.h"
#include "kit/serial_port.h"
#include "platform/console.h"
#include "platform/fake/fake.h"
#include "support/format.h"

namespace {

using platform::fake::Fake;

class LineInputTest : public rqtest::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    rqtest::StartRemoteDoor();
  }
  // What the caller saw before the closing line break of ReadLine.
  static std::string Echo() { return Fake.LineOutput.substr(0, Fake.LineOutput.find_first_of("\x1b\r")); }
};

TEST_F(LineInputTest, ReadLineEditsAndEchoesAsTheCallerTypes) {
  const struct {
    const char* keys;
    int16_t maxLength;
    const char* text;
    const char* echo;
  } kCases[] = {
      {"abcd\r", 3, "abc", "abc"},                     // beyond the maximum: no echo, no bell
      {"hello\x18\r", 20, "", "hello\b \b\b \b\b \b\b \b\b \b"},  // Ctrl-X erases the line
      {"hi\x15yo\r", 20, "yo", "hi\b \b\b \byo"},       // Ctrl-U as well
      {"ab\bc\r", 20, "ac", "ab\b \bc"},
      {"\b\bx\r", 20, "x", "x"},                       // backspace at the start does nothing
      {"Mr \tO\x1b\x7f\xff'Neil\x0e", 20, "Mr O'Neil", "Mr O'Neil"},  // Ctrl-N ends too
      {"\r", 20, "", ""},
      {"abc\r", 0, "", ""},
  };
  for (const auto& c : kCases) {
    Fake.LineOutput.clear();
    platform::fake::CallerSends(c.keys);
    std::string text = "old contents";
    support::ReadLine(text, c.maxLength);
    EXPECT_EQ(text, c.text) << c.keys;
    EXPECT_EQ(Echo(), c.echo) << c.keys;
    // The line ends with a line break and every key was taken.
    EXPECT_NE(Fake.LineOutput.find("\r\n"), std::string::npos);
    EXPECT_FALSE(kit::ComCharReady());
  }
}

TEST_F(LineInputTest, ReadLineKeepsAtMost255Characters) {
  platform::fake::CallerSends(std::string(300, 'z') + "\r");
  std::string text;
  support::ReadLine(text, 1000);
  EXPECT_EQ(text, std::string(255, 'z'));
}

TEST_F(LineInputTest, GetChoiceWaitsSilentlyForAnAllowedKeyInUpperCase) {
  platform::fake::CallerSends("x\r5y");
  char key = 0;
  support::GetChoice(key, "YN");
  EXPECT_EQ(key, 'Y');
  EXPECT_EQ(Fake.LineOutput, "");
  EXPECT_FALSE(kit::ComCharReady());

  platform::fake::CallerSends("a3");
  support::GetChoice(key, "123");
  EXPECT_EQ(key, '3');
}

}  // namespace
