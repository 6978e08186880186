// The chooser's window on DOS: the current drive and directory, selecting a
// drive and finding which drive letters to offer, all asked of int 21h
// through register records.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/interrupt.h"
#include "program/program.h"

namespace kelvor {

using dos::kDosInterrupt;

// One letter, A for drive 0.
std::string CurrentDriveLetter(dos::InterruptService& interrupts);
// Without drive, colon and leading backslash (BBS\LISTS); empty at the root.
std::string CurrentDirectory(dos::InterruptService& interrupts);
// C:\ at the root, C:\BBS\LISTS elsewhere.
std::string CurrentPath(dos::InterruptService& interrupts);
// The first character names the drive; it must be a capital letter.
void SelectDrive(dos::InterruptService& interrupts, std::string_view letter);
// Makes the drive of a full path current, then its directory. No trap: the
// caller passes a path that CurrentPath gave.
void ChangeDriveAndDirectory(Program& program, std::string_view path);
// -1 for a drive the drive-map service refuses, else al of its answer.
short ProbeDrive(dos::InterruptService& interrupts, std::string_view letter);
// How many drive letters, counted from A, the chooser offers.
short CountDrives(dos::InterruptService& interrupts);
// The long path of a DOS name (C:\file areas.old\catlog-games.cfg): the host
// name of every part, in code page 437. Empty when DOS cannot give it.
std::string LongPathName(dos::InterruptService& interrupts, std::string_view name);

}  // namespace kelvor
