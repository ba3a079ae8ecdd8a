// game/player_file.cpp: the player file "data\RpQuest.Dat".
#include "game/player_file.h"

#include <string>
#include <string_view>

#include "kit/door_info.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/busy_flag.h"
#include "support/file_routines.h"
#include "support/format.h"

namespace game {

PlayerRecord Player;
int32_t PlayerCount = 0;
CallerStoredRecord CallerStored;

namespace {

using support::CheckFileError;

// The caller's name as stored: cut to the 30 characters of the Name field.
std::string CallerName() { return kit::DoorInfo.UserName.substr(0, kPlayerNameLength); }

// True when UpperStr(name) equals upperKey, without building the string:
// a scan compares every name in the file.
bool SameUpperCase(std::string_view name, const std::string& upperKey) {
  if (name.size() != upperKey.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    if (ch != upperKey[i]) return false;
  }
  return true;
}

// Searches records from..to (1-based) for key (upper case); true when found,
// with the record in found and its record number in number.
bool FindName(int32_t from, int32_t to, const std::string& key, PlayerRecord& found, int32_t& number) {
  bool matched = false;
  ScanPlayers(from, to, [&](int32_t n, const PlayerView& player) {
    if (!SameUpperCase(player.Name(), key)) return true;
    found = player.Decode();
    number = n;
    matched = true;
    return false;
  });
  return matched;
}
bool FindName(int32_t from, int32_t to, const std::string& key, PlayerRecord& found) {
  int32_t number = 0;
  return FindName(from, to, key, found, number);
}

// Opens the player file to append to it, while the busy flag is held, so
// that no other node following the protocol can count the same length. The
// file is created here when missing (never emptied: another node may have
// created it a moment ago). Returns the number of whole records; size is the
// file's length in bytes.
int32_t OpenForAppend(platform::File& f, int64_t& size) {
  int rc = f.Open(kPlayerFileName, platform::FileMode::ReadWrite);
  if (rc == platform::kDosFileNotFound) {
    rc = f.CreateNew(kPlayerFileName);
    if (rc == platform::kDosFileExists) rc = f.Open(kPlayerFileName, platform::FileMode::ReadWrite);
  }
  CheckFileError(rc);
  CheckFileError(f.Size(size));
  return static_cast<int32_t>(size / static_cast<int64_t>(kPlayerRecordSize));
}

// Appends record (its Index set to count) to the file opened by
// OpenForAppend, and closes it. The record goes to the end of the file in
// one indivisible append; if a node that took the flag over after its
// 5-second wait appended at the same moment, the record still lands at its
// own position and its Index is set to that position.
void AppendRecord(platform::File& f, int64_t size, int32_t count, PlayerRecord& record) {
  if (count >= kMaxPlayers) platform::RunError(platform::kDosDiskWriteError);
  record.Index = static_cast<int16_t>(count);
  // A file whose length is not a whole number of records gets the new record
  // at the next whole position, as a seek and write would put it.
  PlayerBytes bytes = EncodePlayer(record);
  int64_t position = 0;
  if (size % static_cast<int64_t>(kPlayerRecordSize) != 0) {
    position = static_cast<int64_t>(count) * static_cast<int64_t>(kPlayerRecordSize);
    CheckFileError(f.Seek(position));
    CheckFileError(f.WriteAll(bytes.data(), bytes.size()));
  } else {
    CheckFileError(f.Append(bytes.data(), bytes.size(), position));
  }
  const int64_t at = position / static_cast<int64_t>(kPlayerRecordSize);
  if (at != count) {
    if (at >= kMaxPlayers) platform::RunError(platform::kDosDiskWriteError);
    record.Index = static_cast<int16_t>(at);
    bytes = EncodePlayer(record);
    CheckFileError(f.Seek(position));
    CheckFileError(f.WriteAll(bytes.data(), bytes.size()));
  }
  CheckFileError(f.Close());
}

// Appends the caller's new record while the busy flag is held, unless
// another node has added this very caller since the scan (then found).
void AppendCaller(int32_t scanned, const std::string& key, bool& found) {
  platform::File f;
  int64_t size = 0;
  const int32_t count = OpenForAppend(f, size);
  if (count > scanned && FindName(scanned + 1, count, key, Player)) {
    found = true;
    CheckFileError(f.Close());
    return;
  }
  InitPlayerRecord(static_cast<int16_t>(count));
  AppendRecord(f, size, count, Player);
}

// Where the caller's record is in the file now, while the busy flag is held:
// true with it in stored and its position in at when it is at its Index as
// this node found it, or, when another node has rolled the month over and
// started the file afresh since, wherever its name is found again.
bool FindCallerStored(const PlayerRecord& record, PlayerRecord& stored, int16_t& at) {
  const int32_t count = CountRecords(kPlayerFile);
  if (record.Index >= 0 && record.Index < count) {
    ReadPlayer(static_cast<int16_t>(record.Index + 1), stored);
    at = record.Index;
    if (stored.Name == record.Name) return true;
  }
  int32_t number = 0;
  if (!FindName(1, count, support::UpperStr(record.Name), stored, number)) return false;
  at = static_cast<int16_t>(number - 1);
  return true;
}

}  // namespace

void CountPlayers() { PlayerCount = CountRecords(kPlayerFile); }

void ReadPlayer(int16_t n, PlayerRecord& record) {
  PlayerBytes bytes{};
  ReadRecord(kPlayerFile, n, bytes.data());
  record = DecodePlayer(bytes);
}

void WritePlayer(const PlayerRecord& record) {
  support::GuardedWrite(kPlayerFileName, kPlayerFile.Notice, [&] {
    PlayerRecord toWrite = record;
    const bool isCaller = CallerStored.Known && record.Index == CallerStored.Index && record.Name == CallerStored.Name;
    if (!isCaller) {
      const PlayerBytes bytes = EncodePlayer(toWrite);
      HeldWriteRecord(kPlayerFile, toWrite.Index, bytes.data());
      return;
    }
    // Read, change, write under one hold: points another node added to the
    // caller's total since (the daily bonus it paid) are kept. In a file
    // that another node has started afresh for a new month, the caller's
    // record goes where it is found again, or is appended: only the points
    // won since this node last wrote it count for the new month.
    PlayerRecord stored;
    int16_t at = 0;
    const bool found = FindCallerStored(record, stored, at);
    const long double added = (found ? stored.TotalScore : 0) - CallerStored.TotalScore;
    toWrite.TotalScore += added;
    if (found) {
      toWrite.Index = at;
      const PlayerBytes bytes = EncodePlayer(toWrite);
      HeldWriteRecord(kPlayerFile, toWrite.Index, bytes.data());
    } else {
      platform::File f;
      int64_t size = 0;
      const int32_t count = OpenForAppend(f, size);
      AppendRecord(f, size, count, toWrite);
    }
    if (Player.Index == record.Index && Player.Name == record.Name) {
      Player.TotalScore += added;
      Player.Index = toWrite.Index;
    }
    CallerStored.Index = toWrite.Index;
    CallerStored.TotalScore = toWrite.TotalScore;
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
  if (!FindName(1, scanned, key, Player)) {
    if (scanned >= kMaxPlayers) platform::RunError(platform::kDosDiskWriteError);
    bool found = false;
    support::GuardedWrite(kPlayerFileName, support::WaitNotice::None, [&] { AppendCaller(scanned, key, found); });
    CountPlayers();
  }
  CallerStored = {true, Player.Index, Player.Name, Player.TotalScore};
}

}  // namespace game
