// game/player_file.h: the player file "data\RpQuest.Dat".
//
// One 160-byte record per player, found by name without regard to case.
// Writes follow the busy-flag protocol; reads take no flag. The file is
// shared by every node that runs the game on the same directory.
#pragma once

#include <cstdint>
#include <string>

#include "game/record_file.h"
#include "game/records.h"

namespace game {

constexpr const char* kPlayerFileName = "data\\RpQuest.Dat";
// Record numbers are 16-bit: at most 32,768 records are reachable.
constexpr int32_t kMaxPlayers = kMaxRecordNumber;
// Errors once open stop the program; a writer that finds the flag waits
// silently; a missing file is created only by FindOrCreatePlayer.
constexpr RecordFile kPlayerFile{kPlayerFileName, kPlayerRecordSize, OnError::Stop, support::WaitNotice::None, false};

// The current player record: the caller's after FindOrCreatePlayer.
extern PlayerRecord Player;
// The number of records in the file as last counted (0 without a file).
extern int32_t PlayerCount;
// The caller's record as this node last found or wrote it in the file: a
// write of the caller's record adds what another node has added to the
// stored total since (the daily bonus), instead of writing over it.
struct CallerStoredRecord {
  bool Known = false;  // set by FindOrCreatePlayer
  int16_t Index = 0;
  std::string Name;
  long double TotalScore = 0;
};
extern CallerStoredRecord CallerStored;

// Sets PlayerCount from the file's size.
void CountPlayers();
// Reads record n (1-based, 16-bit) into record; a fatal file error stops the
// program (reading past the end is 100).
void ReadPlayer(int16_t n, PlayerRecord& record);
// Writes record at the position of its Index, under the busy flag.
void WritePlayer(const PlayerRecord& record);
inline void WritePlayer() { WritePlayer(Player); }
// Fills the current record for a new player at position p.
void InitPlayerRecord(int16_t p);
// Makes the caller's record (DoorInfo.UserName, cut to 30) the current
// record, appending a new one when no name matches. The count and the append
// are done under one holding of the busy flag.
void FindOrCreatePlayer();
// Reads players from..to (1-based; cut at 32,768) in file order, handing
// each to visit with its record number until visit returns false; a read
// error stops the program. The current record is not touched.
template <typename Visit>
void ScanPlayers(int32_t from, int32_t to, Visit visit) {
  ScanRecords(kPlayerFile, from, to, [&](int32_t n, const uint8_t* bytes) { return visit(n, PlayerView{bytes}); });
}

}  // namespace game
