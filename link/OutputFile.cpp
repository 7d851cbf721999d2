#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "InputFile.h"

namespace tavo {

namespace {

constexpr int kTemporaryNameTries = 100;

// The folder and the file name of a path ("." for a name without a folder).
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// The temporary files being written, for a signal that ends the process to
// remove (RemoveTemporaryFiles): a fixed table of lock-free atomics and path
// buffers, all that a handler may touch. Only the temporary's own path is
// held, so a file renamed in while the handler runs stays. A handler takes a
// slot for good, so that no writer fills its path again while it is read.
enum SlotState : int { kFree, kFilling, kHeld, kTaken };
struct PendingTemporary {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
// More than any program of the suite writes at once; a file past them is only removed normally.
PendingTemporary gPending[8];

int Register(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int n = 0; n < static_cast<int>(std::size(gPending)); ++n) {
        PendingTemporary& slot = gPending[n];
        if (int free = kFree; slot.state.compare_exchange_strong(free, kFilling)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.state = kHeld;
            return n;
        }
    }
    return -1;
}

void Unregister(int n) {
    // A slot that a handler took stays taken: the process is ending.
    if (int held = kHeld; n >= 0) gPending[n].state.compare_exchange_strong(held, kFree);
}

}  // namespace

void RemoveTemporaryFiles() {
    for (PendingTemporary& slot : gPending)
        if (int held = kHeld; slot.state.compare_exchange_strong(held, kTaken)) ::unlink(slot.path);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::SetError(int error) {
    if (error_ != 0) return;
    error_ = error;
    errorText_ = FileErrorText(error);
}

bool OutputFile::Open(const std::string& path, Mode mode) {
    Discard();
    path_ = path;
    mode_ = mode;
    error_ = 0;
    errorText_.clear();
    int error = 0;
    if (mode == Mode::Append) {
        fd_ = OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, error);
    } else if (mode == Mode::Truncate) {
        // Emptied only once the descriptor is known to be a regular file.
        fd_ = OpenRegularFile(path, O_WRONLY | O_CREAT, error);
        if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0) {
            error = errno;
            ::close(fd_);
            fd_ = -1;
        }
    } else {
        // The earlier file must be one this class would write; through a link the
        // linked file is replaced, not the link.
        struct stat st {};
        target_ = path;
        bool exists = false;
        if (path.find('\0') != std::string::npos) {
            error = ENOENT;
        } else if (::stat(path.c_str(), &st) == 0) {
            exists = true;
            if (S_ISDIR(st.st_mode))
                error = EISDIR;
            else if (!S_ISREG(st.st_mode))
                error = kNotRegularFile;
            else if (char* real = ::realpath(path.c_str(), nullptr)) {
                target_ = real;
                std::free(real);
            }
        } else if (errno != ENOENT) {
            error = errno;
        }
        std::string folder, name;
        SplitPath(target_, folder, name);
        if (error == 0 && name.empty()) error = EISDIR;
        if (error == 0 && OpenTemporary(folder, name, error) && exists)
            ::fchmod(fd_, st.st_mode & 07777);  // the new file keeps the earlier one's rights
    }
    if (fd_ < 0) SetError(error);
    return fd_ >= 0;
}

bool OutputFile::OpenTemporary(const std::string& folder, const std::string& name, int& error) {
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
        // Hidden beside the target, so the rename stays on one file system.
        std::string candidate = folder + "/." + name + suffix + ".tmp";
        // No signal between creating the file and registering it: it would stay behind.
        sigset_t all, before;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &before);
        fd_ = OpenRegularFile(candidate, O_WRONLY | O_CREAT | O_EXCL, error);
        if (fd_ >= 0) pending_ = Register(candidate);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (fd_ >= 0) {
            temporary_ = std::move(candidate);
            return true;
        }
        if (error != EEXIST) return false;
    }
    return false;
}

bool OutputFile::Write(std::string_view text) {
    if (fd_ < 0 || Failed()) return false;
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            SetError(n < 0 ? errno : EIO);
            return false;
        }
    }
    return true;
}

bool OutputFile::WriteLine(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    return Write(line);
}

bool OutputFile::Close() {
    if (fd_ < 0) return !Failed();
    // Replace: the data must be on the disk before the name points at it.
    if (mode_ == Mode::Replace && !Failed() && ::fsync(fd_) != 0) SetError(errno);
    if (::close(fd_) != 0) SetError(errno);
    fd_ = -1;
    if (mode_ == Mode::Replace) {
        if (!Failed() && ::rename(temporary_.c_str(), target_.c_str()) != 0) SetError(errno);
        if (Failed()) RemoveTemporary();
        ForgetTemporary();
    }
    return !Failed();
}

void OutputFile::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (mode_ == Mode::Replace) {
        RemoveTemporary();
        ForgetTemporary();
    }
}

void OutputFile::RemoveTemporary() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::ForgetTemporary() {
    // Only once it is renamed or removed: a signal until then still removes it.
    Unregister(pending_);
    pending_ = -1;
    temporary_.clear();
}

}  // namespace tavo
