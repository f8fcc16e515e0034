// The files of the run, by identity (device and inode): which role has used
// each, and the locks that keep a second run out of this run's outputs.
// Private to the stream layer.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "textio/streams.hpp"

namespace shorvex::textio::run_files {

using textio::FileId;

// The identity of an open descriptor; false when it cannot be had.
bool identify(int fd, FileId& id);

// Every file the run has opened stays known until the run ends, open or
// closed: an input must never be emptied by a later output, nor two
// outputs share one file.  Returns the reason a new use of `id` (as `role`,
// `unit`, for reading or writing) conflicts with an earlier one ("the same
// file as the print file beach.wav"), or "" when it does not: an output may
// share its file with no input and with no other output; an input with no
// output.
std::string conflict(const FileId& id, Role role, int unit, bool output);
void note_use(const FileId& id, Role role, int unit, std::string_view name, bool output);

// The lock of an output file, held until the run ends so that a second run
// cannot write into it, not even between two realisations when the file
// is closed and opened again.  Takes the lock on `fd`'s file, or, when this
// run holds it already, returns a descriptor of the locked file in place of
// `fd` (which is closed).  Returns -1 with errno set on failure (EWOULDBLOCK:
// another process holds it).
int lock_output(int fd, const FileId& id);

// A new descriptor of an output file whose lock this run holds (a pipe it has
// opened before and opens again), or -1.
int reopen_locked(const FileId& id);

// The copy in memory of an input pipe `id` that the run has read: keeps
// `copy` (a descriptor of it), which the run then owns.  reopen_copy gives a
// descriptor of the copy read from its start, with a position of its own, or
// -1 when the run has none.
void keep_copy(const FileId& id, int copy);
int reopen_copy(const FileId& id);

// The run is over: its locks are let go and its files forgotten.
void end_of_run();

// What a role's file is called in a line that names it.
std::string describe(Role role, bool output);

}  // namespace shorvex::textio::run_files
