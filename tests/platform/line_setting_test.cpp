// tests/platform/line_setting_test.cpp: what ROPEQUEST_COM<n> says the
// caller's line is, and the start-up presumption that the caller is on
// standard input and output.
#include "platform/line_setting.h"

#include <gtest/gtest.h>

#include "common/door_test.h"
#include "platform/fake/fake.h"

namespace {

using platform::LineKind;

// Each value goes through ParseLineSetting and every field is compared. An empty value and "stdio"
// both give Stdio. Other unprefixed values, even "STDIO", are taken as a device path because the
// names match exactly. "tcp:5000" with no host gets 127.0.0.1. A bad number gives Invalid with an
// error that repeats the value, e.g. "rawfd:65536" is over the 65535 limit.
TEST(LineSettingTest, ValuesNameTheirLines) {
  struct {
    const char* value;
    LineKind kind;
    const char* path;
    int fd;
    const char* host;
    const char* port;
    const char* error;
  } const kCases[] = {
      {"", LineKind::Stdio, "", -1, "", "", ""},
      {"stdio", LineKind::Stdio, "", -1, "", "", ""},
      {"/dev/ttyS0", LineKind::Device, "/dev/ttyS0", -1, "", "", ""},
      {"/dev/pts/7", LineKind::Device, "/dev/pts/7", -1, "", "", ""},
      {"STDIO", LineKind::Device, "STDIO", -1, "", "", ""},  // names are exact: a path
      {"fd:5", LineKind::TelnetFd, "", 5, "", "", ""},
      {"fd:0", LineKind::TelnetFd, "", 0, "", "", ""},
      {"rawfd:3", LineKind::RawFd, "", 3, "", "", ""},
      {"rawfd:65535", LineKind::RawFd, "", 65535, "", "", ""},
      {"fd:x7", LineKind::Invalid, "", -1, "", "", "fd:x7: not a descriptor number"},
      {"fd: 7", LineKind::Invalid, "", -1, "", "", "fd: 7: not a descriptor number"},
      {"fd:-1", LineKind::Invalid, "", -1, "", "", "fd:-1: not a descriptor number"},
      {"fd:", LineKind::Invalid, "", -1, "", "", "fd:: not a descriptor number"},
      {"rawfd:65536", LineKind::Invalid, "", -1, "", "", "rawfd:65536: not a descriptor number"},
      {"tcp:5000", LineKind::Tcp, "", -1, "127.0.0.1", "5000", ""},
      {"tcp:localhost:2323", LineKind::Tcp, "", -1, "localhost", "2323", ""},
      {"tcp:10.0.0.2:23", LineKind::Tcp, "", -1, "10.0.0.2", "23", ""},
      {"tcp:[::1]:5000", LineKind::Tcp, "", -1, "::1", "5000", ""},
      {"tcp:", LineKind::Invalid, "", -1, "", "", "tcp:: not a port number"},
      {"tcp:0", LineKind::Invalid, "", -1, "", "", "tcp:0: not a port number"},
      {"tcp:70000", LineKind::Invalid, "", -1, "", "", "tcp:70000: not a port number"},
      {"tcp:host:", LineKind::Invalid, "", -1, "", "", "tcp:host:: not a port number"},
      {"tcp::5000", LineKind::Invalid, "", -1, "", "", "tcp::5000: no host before the port"},
  };
  for (const auto& c : kCases) {
    // Labels every failed expectation below with the setting value being parsed.
    SCOPED_TRACE(c.value);
    const platform::LineSetting s = platform::ParseLineSetting(c.value);
    EXPECT_EQ(s.Kind, c.kind);
    EXPECT_EQ(s.Path, c.path);
    // Fd is compared only for the two descriptor kinds, so the -1 in the other rows is never
    // asserted.
    if (c.kind == LineKind::TelnetFd || c.kind == LineKind::RawFd) {
      EXPECT_EQ(s.Fd, c.fd);
    }
    EXPECT_EQ(s.Host, c.host);
    EXPECT_EQ(s.Port, c.port);
    EXPECT_EQ(s.Error, c.error);
  }
}

// Derives from DoorTest for the door's per-test setup, which these cases rely on for the fake
// environment.
class CallerPresumedTest : public rqtest::DoorTest {};

// A line is named when COM1 or COM3 holds anything but empty or "stdio". A setting that fails to
// parse, such as "fd:x", still counts as named, so the caller is not presumed on stdio.
TEST_F(CallerPresumedTest, OnStdioUnlessALineIsNamed) {
  struct {
    const char* name;
    const char* com1;
    const char* com3;
    bool onStdio;
  } const kCases[] = {
      {"nothing set", nullptr, nullptr, true},
      {"stdio named", "stdio", nullptr, true},
      {"empty", "", "", true},
      {"a device on COM1", "/dev/ttyUSB0", nullptr, false},
      {"a socket on COM3", nullptr, "fd:5", false},
      {"a port to connect to", "tcp:5000", nullptr, false},
      {"a setting that is wrong", "fd:x", nullptr, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The fake environment is cleared before each case so variables set for an earlier row do not
    // carry over.
    platform::fake::Fake.Env.clear();
    if (c.com1 != nullptr) platform::fake::SetEnv("ROPEQUEST_COM1", c.com1);
    if (c.com3 != nullptr) platform::fake::SetEnv("ROPEQUEST_COM3", c.com3);
    EXPECT_EQ(platform::CallerPresumedOnStdio(), c.onStdio);
    // LineSettingGiven(1) looks only at COM1 and is true for any non-empty value, including
    // "stdio", even though that value leaves the caller on stdio.
    EXPECT_EQ(platform::LineSettingGiven(1), c.com1 != nullptr && *c.com1 != '\0');
  }
}

}  // namespace
