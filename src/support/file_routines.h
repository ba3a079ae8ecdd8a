// support/file_routines.h: existence tests and the file copy that shows its
// progress to the caller and the sysop.
#pragma once

#include <string_view>

namespace support {

// Stops the program with a fatal file error (the DOS error number as exit
// code) unless rc is success.
void CheckFileError(int rc);

// True when a directory search with every attribute allowed finds the name:
// directories count, and a name with wildcards is true when anything matches.
bool FileExists(std::string_view name);
// True when path (its first 67 characters) names a directory.
bool DirExists(std::string_view path);
// Copies source (a file in the current directory) into directory under the
// same name, with a boxed progress display for an ANSI caller and plain lines
// otherwise. A missing source or directory is reported and ends the program
// with exit code 1; other file errors are fatal file errors. A short write
// (disk full) ends the copy early and is shown as a finished copy; the result
// is false then, true when every byte reached the target.
bool CopyFileWithProgress(std::string_view source, std::string_view directory);

}  // namespace support
