// game/player_file.cpp: the player file "data\RpQuest.Dat".
#include "game/player_file.h"

#include <string>

#include "kit/door_info.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/busy_flag.h"
#include "support/format.h"

namespace game {

PlayerRecord Player;
int32_t PlayerCount = 0;

namespace {

void Check(int rc) {
  if (rc != platform::kDosOk) platform::RunError(rc);
}

// The file position of record number n: the number is 16-bit, so record
// 32,768 (which wraps to -32,768) is read from position 32,767.
int64_t PositionOf(int16_t n) {
  return static_cast<int64_t>(static_cast<uint16_t>(static_cast<int32_t>(n) - 1)) *
         static_cast<int64_t>(kPlayerRecordSize);
}

// The caller's name as stored: cut to the 30 characters of the Name field.
std::string CallerName() { return kit::DoorInfo.UserName.substr(0, kPlayerNameLength); }

// Searches records from..to (1-based) for key (upper case); true when found,
// with the record left in Player.
bool FindName(int32_t from, int32_t to, const std::string& key) {
  if (to > kMaxPlayers) to = kMaxPlayers;
  for (int32_t n = from; n <= to; ++n) {
    ReadPlayer(static_cast<int16_t>(n), Player);
    if (support::UpperStr(Player.Name) == key) return true;
  }
  return false;
}

// Appends the caller's new record while the busy flag is held, so that no
// other node following the protocol can count the same length. The file is
// created here when missing (never emptied: another node may have created it
// a moment ago). The record goes to the end of the file in one indivisible
// append; if a node that took the flag over after its 5-second wait appended
// at the same moment, the record still lands at its own position and its
// Index is set to that position.
void AppendCaller(int32_t scanned, const std::string& key, bool& found) {
  platform::File f;
  int rc = f.Open(kPlayerFileName, platform::FileMode::ReadWrite);
  if (rc == platform::kDosFileNotFound) {
    rc = f.CreateNew(kPlayerFileName);
    if (rc == platform::kDosAccessDenied) rc = f.Open(kPlayerFileName, platform::FileMode::ReadWrite);
  }
  Check(rc);
  int64_t size = 0;
  Check(f.Size(size));
  const auto count = static_cast<int32_t>(size / static_cast<int64_t>(kPlayerRecordSize));
  // Another node may have added this very caller since the scan.
  if (count > scanned && FindName(scanned + 1, count, key)) {
    found = true;
    Check(f.Close());
    return;
  }
  if (count >= kMaxPlayers) platform::RunError(platform::kDosDiskWriteError);
  InitPlayerRecord(static_cast<int16_t>(count));
  // A file whose length is not a whole number of records gets the new record
  // at the next whole position, as a seek and write would put it.
  PlayerBytes bytes = EncodePlayer(Player);
  int64_t position = 0;
  if (size % static_cast<int64_t>(kPlayerRecordSize) != 0) {
    position = static_cast<int64_t>(count) * static_cast<int64_t>(kPlayerRecordSize);
    Check(f.Seek(position));
    Check(f.WriteAll(bytes.data(), bytes.size()));
  } else {
    Check(f.Append(bytes.data(), bytes.size(), position));
  }
  const int64_t at = position / static_cast<int64_t>(kPlayerRecordSize);
  if (at != count) {
    if (at >= kMaxPlayers) platform::RunError(platform::kDosDiskWriteError);
    Player.Index = static_cast<int16_t>(at);
    bytes = EncodePlayer(Player);
    Check(f.Seek(position));
    Check(f.WriteAll(bytes.data(), bytes.size()));
  }
  Check(f.Close());
}

}  // namespace

void CountPlayers() {
  platform::File f;
  int64_t size = 0;
  if (f.Open(kPlayerFileName, platform::FileMode::Read) != platform::kDosOk || f.Size(size) != platform::kDosOk) {
    PlayerCount = 0;
    return;
  }
  PlayerCount = static_cast<int32_t>(size / static_cast<int64_t>(kPlayerRecordSize));
  f.Close();
}

void ReadPlayer(int16_t n, PlayerRecord& record) {
  platform::File f;
  Check(f.Open(kPlayerFileName, platform::FileMode::Read));
  Check(f.Seek(PositionOf(n)));
  PlayerBytes bytes{};
  Check(f.ReadExact(bytes.data(), bytes.size()));
  Check(f.Close());
  record = DecodePlayer(bytes);
}

void WritePlayer(const PlayerRecord& record) {
  const PlayerBytes bytes = EncodePlayer(record);
  support::GuardedWrite(kPlayerFileName, support::WaitNotice::None, [&] {
    platform::File f;
    Check(f.Open(kPlayerFileName, platform::FileMode::ReadWrite));
    Check(f.Seek(static_cast<int64_t>(record.Index) * static_cast<int64_t>(kPlayerRecordSize)));
    Check(f.WriteAll(bytes.data(), bytes.size()));
    Check(f.Close());
  });
}

void InitPlayerRecord(int16_t p) {
  Player = PlayerRecord{};
  Player.Index = p;
  Player.Name = CallerName();
  Player.TotalScore = 0;
  Player.TodayScore = 0;
  Player.WordsPlayed = 0;
  Player.WordsAllowed = 0;
  Player.MinutesToday = 30;
  Player.LastPlayed = "Never";
}

void FindOrCreatePlayer() {
  const std::string key = support::UpperStr(CallerName());
  CountPlayers();
  const int32_t scanned = PlayerCount;
  if (FindName(1, scanned, key)) return;
  if (scanned >= kMaxPlayers) platform::RunError(platform::kDosDiskWriteError);
  bool found = false;
  support::GuardedWrite(kPlayerFileName, support::WaitNotice::None, [&] { AppendCaller(scanned, key, found); });
  CountPlayers();
}

}  // namespace game
