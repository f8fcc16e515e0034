/*
 * Tracks the run's files by identity (device and inode) in three function-local maps: each file's
 * recorded uses, one lock-holding descriptor per locked output, and one in-memory copy per input
 * pipe. note_use records what conflict later checks; lock_output fills the lock map, from which
 * reopen_locked duplicates; keep_copy fills the copy map, from which reopen_copy opens readers.
 * end_of_run closes every held descriptor and empties all three maps.
 */
#include "textio/run_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

namespace shorvex::textio::run_files {

namespace {

// One recorded use of a file; note_use stores a given role, unit and direction only once.
struct Use {
    Role role;
    int unit;
    std::string name;
    bool output;
};

std::map<FileId, std::vector<Use>>& uses() {
    static std::map<FileId, std::vector<Use>> known;
    return known;
}

// One descriptor per locked file; a stream of that file shares it.
std::map<FileId, int>& locks() {
    static std::map<FileId, int> held;
    return held;
}

// The copies in memory of the input pipes, by the pipe's identity.
std::map<FileId, int>& copies() {
    static std::map<FileId, int> kept;
    return kept;
}

}  // namespace

bool identify(int fd, FileId& id) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

std::string describe(Role role, bool output) {
    switch (role) {
        case Role::Config: return "configuration";
        case Role::Print: return "print file";
        case Role::InitialShoreline: return "initial shoreline file";
        case Role::RegionalContour: return "regional contour file";
        case Role::CellSpacing: return "cell spacing file";
        case Role::WaveConstant:
        case Role::WaveDated: return "wave file";
        case Role::WaterLevel: return "water level file";
        case Role::TidalCurrent: return "tidal current file";
        case Role::BypassEvents: return "bypass file";
        case Role::Result: return "result file";
        case Role::InletVolume: return "inlet volume file";
        case Role::Nesting: return "nesting file";
        case Role::Control: return "control file";
        case Role::Extension: return output ? "Monte Carlo file" : "input file of the control file";
    }
    return "file";
}

std::string conflict(const FileId& id, Role role, int unit, bool output) {
    const auto it = uses().find(id);
    if (it == uses().end()) return {};
    for (const Use& u : it->second) {
        // Two inputs never conflict, and an output opened again under its own role and unit, as in
        // a later realisation, does not conflict with itself.
        const bool same_stream = u.output && output && u.role == role && u.unit == unit;
        if (!(u.output || output) || same_stream) continue;
        // A file deleted since may have left its number to a new one: the
        // earlier use counts while its name still leads to this file.
        struct stat st {};
        // A use whose name no longer leads to this identity, or no longer exists, is skipped.
        if (stat(u.name.c_str(), &st) != 0 || FileId{st.st_dev, st.st_ino} != id) continue;
        return "the same file as the " + describe(u.role, u.output) + " " + u.name;
    }
    return {};
}

void note_use(const FileId& id, Role role, int unit, std::string_view name, bool output) {
    auto& list = uses()[id];
    for (const Use& u : list) {
        if (u.role == role && u.unit == unit && u.output == output) return;
    }
    list.push_back({role, unit, std::string(name), output});
}

int lock_output(int fd, const FileId& id) {
    if (locks().contains(id)) {
        // Opened again by this run: share the locked descriptor's file.
        close(fd);
        // A fresh flock here would fail: flock locks belong to an open file description, so this
        // process's own earlier lock would refuse the new descriptor.
        return reopen_locked(id);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is kept across close, so the caller still sees EWOULDBLOCK when another process
        // holds the lock.
        const int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    // The duplicate shares the open file description, and with it the lock, so the lock outlives
    // the stream's own descriptor until end_of_run closes it.
    const int keep = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (keep < 0) {
        const int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    locks().emplace(id, keep);
    return fd;
}

int reopen_locked(const FileId& id) {
    const auto held = locks().find(id);
    return held == locks().end() ? -1 : fcntl(held->second, F_DUPFD_CLOEXEC, 0);
}

void keep_copy(const FileId& id, int copy) {
    const auto [it, added] = copies().emplace(id, copy);
    // A pipe already copied keeps its first copy, and the new descriptor, owned by this call, is
    // closed.
    if (!added) close(copy);
}

int reopen_copy(const FileId& id) {
    const auto kept = copies().find(id);
    if (kept == copies().end()) return -1;
    // Opened anew, so that every reader has its own position.
    const std::string path = "/proc/self/fd/" + std::to_string(kept->second);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The duplicate shares one offset with the kept descriptor, so the rewind also moves the
        // copy's other readers.
        fd = fcntl(kept->second, F_DUPFD_CLOEXEC, 0);
        if (fd >= 0) lseek(fd, 0, SEEK_SET);
    }
    return fd;
}

void end_of_run() {
    for (const auto& [file, fd] : locks()) close(fd);
    locks().clear();
    for (const auto& [file, fd] : copies()) close(fd);
    copies().clear();
    uses().clear();
}

}  // namespace shorvex::textio::run_files
