// platform/line_setting.cpp: parsing ROPEQUEST_COM<n>.
#include "platform/line_setting.h"

#include <charconv>

#include "platform/process.h"

namespace platform {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A whole number of decimal digits only (no sign, no blanks) up to limit.
bool ParseDigits(std::string_view digits, int limit, int& number) {
  // The digit check turns away a sign or blanks; a number too large for int makes from_chars fail,
  // and anything above limit fails too, so "70000" is no descriptor.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() && number <= limit;
}

LineSetting Invalid(LineSetting setting, std::string why) {
  setting.Kind = LineKind::Invalid;
  setting.Error = setting.Value + ": " + why;
  return setting;
}

LineSetting Descriptor(LineSetting setting, std::string_view digits, LineKind kind) {
  if (!ParseDigits(digits, 65535, setting.Fd)) return Invalid(std::move(setting), "not a descriptor number");
  setting.Kind = kind;
  return setting;
}

// "tcp:PORT" or "tcp:HOST:PORT"; an IPv6 host is written in brackets.
LineSetting Tcp(LineSetting setting, std::string_view rest) {
  const auto colon = rest.rfind(':');
  std::string_view host = colon == std::string_view::npos ? "127.0.0.1" : rest.substr(0, colon);
  const std::string_view port = colon == std::string_view::npos ? rest : rest.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int number = 0;
  if (!ParseDigits(port, 65535, number) || number == 0) return Invalid(std::move(setting), "not a port number");
  if (host.empty()) return Invalid(std::move(setting), "no host before the port");
  setting.Kind = LineKind::Tcp;
  setting.Host = std::string(host);
  // Port is kept as the digits given, leading zeros included.
  setting.Port = std::string(port);
  return setting;
}

}  // namespace

LineSetting ParseLineSetting(std::string_view value) {
  LineSetting setting;
  setting.Value = std::string(value);
  // An empty value is recorded as "stdio" so messages name it; Kind keeps its default, Stdio.
  if (value.empty() || value == "stdio") {
    setting.Value = "stdio";
    return setting;
  }
  if (StartsWith(value, "fd:")) return Descriptor(std::move(setting), value.substr(3), LineKind::TelnetFd);
  if (StartsWith(value, "rawfd:")) return Descriptor(std::move(setting), value.substr(6), LineKind::RawFd);
  if (StartsWith(value, "tcp:")) return Tcp(std::move(setting), value.substr(4));
  // Any other text, including a mistyped prefix such as "tpc:23", is taken as a device path.
  setting.Kind = LineKind::Device;
  setting.Path = std::string(value);
  return setting;
}

std::string LineVariable(int port) { return "ROPEQUEST_COM" + std::to_string(port); }

bool LineSettingGiven(int port) { return !GetEnv(LineVariable(port).c_str()).empty(); }

bool CallerPresumedOnStdio() {
  // An invalid value also counts as another line, so one bad variable makes this false.
  for (int port = 1; port <= 4; ++port)
    if (ParseLineSetting(GetEnv(LineVariable(port).c_str())).Kind != LineKind::Stdio) return false;
  return true;
}

}  // namespace platform
