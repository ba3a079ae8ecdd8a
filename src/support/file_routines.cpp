// support/file_routines.cpp: existence tests and the copy with progress.
#include "support/file_routines.h"

#include <array>
#include <string>

#include "kit/door_info.h"
#include "kit/terminal_output.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/format.h"
#include "support/output.h"

namespace support {

namespace {

constexpr size_t kDirPathLimit = 67;
constexpr size_t kBlockSize = 4096;
constexpr int64_t kMarksPerBar = 40;
// Below this many blocks per mark the bar is drawn whole after the copy.
constexpr int64_t kFewestBlocksPerMark = 10;
constexpr int kMarkStopColumn = 60;

// CP437 box art.
constexpr char kTopLeft[] = "\xC9";      // ╔
constexpr char kTopRight[] = "\xBB";     // ╗
constexpr char kBottomLeft[] = "\xC8";   // ╚
constexpr char kBottomRight[] = "\xBC";  // ╝
constexpr char kTeeLeft[] = "\xCC";      // ╠
constexpr char kTeeRight[] = "\xB9";     // ╣
constexpr char kHorizontal[] = "\xC4";   // ─
constexpr char kVertical[] = "\xB3";     // │
constexpr char kFullBlock[] = "\xDB";    // █ (shadow and box-form mark)
constexpr char kLightShade[] = "\xB0";   // ░
constexpr char kUpperHalf[] = "\xDF";    // ▀

struct ScreenPos {
  int16_t X = 1, Y = 1;
};

ScreenPos Here() {
  return {static_cast<int16_t>(platform::WhereX()), static_cast<int16_t>(platform::WhereY())};
}

// Where the box's fields are, taken from the cursor while the box is drawn.
struct CopyBoxFields {
  ScreenPos From, To, BytesToCopy, BytesCopied, Percent, BarStart;
};

void Indent() { Print("        "); }

void FrameText(std::string_view text) {
  kit::ColDarkGray();
  Print(text);
}

void LabelText(std::string_view text) {
  kit::ColCyan();
  Print(text);
}

void Divider(std::string_view left, std::string_view right, bool shadow) {
  Indent();
  kit::ColDarkGray();
  Print(left);
  PrintRepeat(kHorizontal, 60);
  Print(right);
  if (shadow) Print(kFullBlock);
  NewLine();
}

// One field row: "│ " label, the field, blanks to the right edge, "│█".
ScreenPos FieldRow(std::string_view label, int16_t blanks) {
  Indent();
  FrameText(std::string(kVertical) + " ");
  LabelText(label);
  const ScreenPos field = Here();
  PrintRepeat(" ", blanks);
  FrameText(std::string(kVertical) + kFullBlock);
  NewLine();
  return field;
}

// Draws the box from the third row of the cleared screen.
CopyBoxFields DrawCopyBox() {
  CopyBoxFields fields;
  NewLines(2);
  Divider(kTopLeft, kTopRight, false);
  fields.From = FieldRow("From : ", 52);
  fields.To = FieldRow("To   : ", 52);
  Divider(kTeeLeft, kTeeRight, true);
  fields.BytesToCopy = FieldRow("Bytes to copy : ", 43);
  fields.BytesCopied = FieldRow("Bytes copied  : ", 43);
  Divider(kTeeLeft, kTeeRight, true);
  Indent();
  FrameText(std::string(kVertical) + "    ");
  fields.BarStart = Here();
  kit::ColCyan();
  PrintRepeat(kLightShade, 40);
  Print(" ");
  fields.Percent = Here();
  Print("    % complete ");
  FrameText(std::string(kVertical) + kFullBlock);
  NewLine();
  Divider(kBottomLeft, kBottomRight, true);
  Indent();
  kit::ColDarkGray();
  Print("  ");
  PrintRepeat(kUpperHalf, 61);
  NewLine();
  return fields;
}

// Writes text at pos in the current colour.
void WriteAt(ScreenPos pos, std::string_view text) {
  kit::DoorGotoXY(pos.X, pos.Y);
  Print(text);
}

// Writes text in white at pos.
void ShowAt(ScreenPos pos, std::string_view text) {
  kit::ColWhite();
  WriteAt(pos, text);
}

// The percent right-aligned in three characters.
std::string PercentText(int percent) {
  std::string text = NumToStr(percent);
  if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
  return text;
}

[[noreturn]] void CopyError(bool boxForm, const std::string& message) {
  if (boxForm) {
    kit::ColYellow();
    PrintLn(message);
    kit::ColLightGray();
  } else {
    PrintLn(message);
  }
  platform::Halt(1);
}

}  // namespace

void CheckFileError(int rc) {
  if (rc != platform::kDosOk) platform::RunError(rc);
}

bool FileExists(std::string_view name) { return platform::FindAny(name); }

bool DirExists(std::string_view path) {
  std::string dir(path.substr(0, kDirPathLimit));
  // DOS asks for the attributes of path + ".": "data\." is the directory
  // itself, and "data." is "data" with an empty extension. A host file
  // system knows no empty extension, so the name alone is asked for there.
  const size_t cut = dir.find_last_of("\\/:");
  const std::string last = dir.substr(cut == std::string::npos ? 0 : cut + 1);
  if (last.empty() || last == "." || last == "..") dir += last.empty() ? "." : "\\.";
  uint16_t attributes = 0;
  if (platform::GetAttributes(dir, attributes) != platform::kDosOk) return false;
  return (attributes & platform::kAttrDirectory) != 0;
}

bool CopyFileWithProgress(std::string_view sourceName, std::string_view directory) {
  const std::string source(sourceName);
  ClearScreen();
  const bool boxForm = kit::DoorInfo.AnsiEnabled;
  CopyBoxFields fields;
  if (boxForm) fields = DrawCopyBox();

  if (!FileExists(source)) CopyError(boxForm, "\a\xFE Error : File " + source + " does not exist!");
  platform::File in;
  CheckFileError(in.Open(source, platform::FileMode::Read));

  std::string dir(directory);
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  if (!DirExists(dir)) CopyError(boxForm, "\a\xFE Error : Directory " + dir + " does not exist!");
  const std::string target = dir + source;
  platform::File out;
  CheckFileError(out.Create(target));

  int64_t size = 0;
  CheckFileError(in.Size(size));
  const int64_t blocksPerMark = static_cast<int64_t>(size / static_cast<int64_t>(kBlockSize)) / kMarksPerBar;
  const int64_t onePercent = size / 100;
  const std::string sizeText = RealToStr(static_cast<long double>(size), 10);
  const char* mark = boxForm ? kFullBlock : ".";

  if (boxForm) {
    kit::ColWhite();
    WriteAt(fields.From, source);
    WriteAt(fields.To, target);
    WriteAt(fields.BytesToCopy, sizeText);
    kit::DoorGotoXY(fields.BarStart.X, fields.BarStart.Y);
  } else {
    PrintLn("Copy From : " + source);
    PrintLn("Copy To   : " + target);
    PrintLn("Filesize  : " + sizeText);
    NewLine();
    NewLine();
  }

  std::array<uint8_t, kBlockSize> buffer{};
  int64_t blockCount = 0, bytesCopied = 0, sincePercent = 0;
  int percent = 0;
  size_t got = 0, written = 0;
  do {
    CheckFileError(in.Read(buffer.data(), buffer.size(), got));
    // Progress is counted in whole blocks, and only for files large enough
    // to show it (at least 40 marks of 10 blocks).
    if (blocksPerMark >= kFewestBlocksPerMark) {
      ++blockCount;
      bytesCopied += static_cast<int64_t>(kBlockSize);
      sincePercent += static_cast<int64_t>(kBlockSize);
      if (blockCount == blocksPerMark) {
        blockCount = 0;
        if (platform::WhereX() < kMarkStopColumn) {
          kit::ColCyan();
          Print(mark);
        }
        if (boxForm) {
          const ScreenPos barEnd = Here();
          ShowAt(fields.BytesCopied, NumToStr(static_cast<int32_t>(bytesCopied)));
          kit::DoorGotoXY(barEnd.X, barEnd.Y);
        }
      }
    }
    if (boxForm && sincePercent >= onePercent) {
      ++percent;
      sincePercent = 0;
      const ScreenPos barEnd = Here();
      ShowAt(fields.Percent, PercentText(percent));
      kit::DoorGotoXY(barEnd.X, barEnd.Y);
    }
    const int rc = out.Write(buffer.data(), got, written);
    // A short write (disk full) just ends the copy.
    if (rc != platform::kDosOk && !(rc == platform::kDosDiskWriteError && written < got)) platform::RunError(rc);
  } while (got != 0 && written == got);

  if (blocksPerMark < kFewestBlocksPerMark) {
    kit::ColCyan();
    PrintRepeat(mark, static_cast<int16_t>(kMarksPerBar));
  }
  if (boxForm) {
    kit::ColWhite();
    WriteAt(fields.BytesCopied, sizeText);
    WriteAt(fields.Percent, "100");
  }
  NewLines(4);
  CheckFileError(out.Close());
  CheckFileError(in.Close());
  return written == got;
}

}  // namespace support
