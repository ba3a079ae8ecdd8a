// rqleague: the league's hub. Takes the member boards' snapshots from their
// inboxes and writes the league's table into their outboxes.
#include <cstdio>
#include <cstring>
#include <string>

#include "info_options.h"
#include "league/hub.h"
#include "platform/clock.h"

namespace {

// The exit codes listed here are the ones main returns: 0 at the end, 1 for settings or hub
// failures, 2 for the command line.
constexpr const char* kUsage =
    "Usage: rqleague hub HUB.CFG\n"
    "       rqleague --help | --version\n"
    "\n"
    "Runs the league's hub once: reads each member board's snapshots from its\n"
    "inbox, keeps per board the one with the highest sequence, and writes the\n"
    "league's table into every member's outbox when it has changed. Broken or\n"
    "foreign files are moved to the inbox's bad/ folder with the reason beside\n"
    "them. Run it from cron or from binkd's exec on a received file; two runs\n"
    "never interleave.\n"
    "\n"
    "HUB.CFG holds \"key = value\" lines, '#' starts a comment:\n"
    "  league = NAME                      the league's name\n"
    "  data   = DIRECTORY                 the hub's own files\n"
    "  member = ADDRESS INBOX OUTBOX      one line per board (zone:net/node)\n"
    "\n"
    "Exit codes: 0 done, 1 HUB.CFG wrong or the hub could not run, 2 wrong command line.\n"
    "\n"
    "See rqleague(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (apps::AnswerInfoOption(argc, argv, "rqleague", kUsage)) return 0;
  // Exactly two arguments, the first being "hub", are accepted; anything else prints the usage on
  // stderr and exits with 2.
  if (argc != 3 || std::strcmp(argv[1], "hub") != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  league::HubSettings settings;
  // ReadHubSettings returns an empty string on success and otherwise the reason, which is printed
  // before exiting with 1.
  if (const std::string why = league::ReadHubSettings(argv[2], settings); !why.empty()) {
    std::fprintf(stderr, "rqleague: %s\n", why.c_str());
    return 1;
  }
  league::HubRun run;
  // The run is given the current Unix time, and its notes are printed before the error check, so
  // they are shown even when the run fails.
  const std::string why = league::RunHub(settings, platform::UnixTime(), run);
  for (const std::string& note : run.Notes) std::fprintf(stderr, "rqleague: %s\n", note.c_str());
  if (!why.empty()) {
    std::fprintf(stderr, "rqleague: %s\n", why.c_str());
    return 1;
  }
  // TableWritten chooses between the two endings, and TableSequence is printed either way.
  std::printf("rqleague: %s: %d snapshot(s) taken, %d ignored; table %u %s\n", settings.League.c_str(),
              run.SnapshotsTaken, run.SnapshotsIgnored, run.TableSequence,
              run.TableWritten ? "written to every member's outbox" : "unchanged");
  return 0;
}
