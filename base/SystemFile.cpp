/*
 * Gives the program one set of file calls with two implementations, one for Windows and one for
 * POSIX. Replacing a file runs through several of them: createTemporaryBeside() makes the new
 * file, syncFile() puts its bytes on the disk, and replaceFile() moves it over the target once the
 * stream is closed. openFailureLine() reads errno, so it has to run before another call changes
 * that value.
 */
#include "base/SystemFile.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "base/WidePath.h"
#else
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::string openFailureLine(const std::string& path) {
    return "Cannot open " + path + ": " + std::generic_category().message(errno);
}

#ifdef _WIN32

namespace {

// Tries are numbered 0 to 15.
constexpr int TEMPORARY_NAME_TRIES = 16;

// Windows has no mkstemp. The process id keeps programs apart; a name left
// behind by an earlier program of the same id moves the try to the next.
std::string temporaryName(const std::string& target, int attempt) {
    // For target out.dem and process 1234 the first try is out.dem.tmp-1234-0. Keeping the
    // target's folder keeps the later move within one volume.
    return target + ".tmp-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(attempt);
}

// Maps the system's error to the C library's, so that the reason reads the
// same on every system.
void setErrnoFrom(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            errno = ENOENT;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_DISK_FULL:
            errno = ENOSPC;
            break;
        // Every error not listed reads as a refused permission.
        default:
            errno = EACCES;
    }
}

}  // namespace

std::FILE* openFile(const std::string& path, const char* mode) {
    return ::_wfopen(widePath(path).c_str(), widePath(mode).c_str());
}

bool isFolder(const std::string& path) {
    struct _stat64 status;
    return ::_wstat64(widePath(path).c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

bool isRegularFile(const std::string& path) {
    struct _stat64 status;
    return ::_wstat64(widePath(path).c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

uint64_t regularFileSize(std::FILE* file) {
    struct _stat64 status;
    // The type is a field of several bits, so it is masked out and compared whole, not tested bit
    // by bit.
    const bool regular = ::_fstat64(::_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
    return regular ? static_cast<uint64_t>(status.st_size) : 0;
}

std::FILE* createTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        temporaryPath = temporaryName(target, attempt);
        // CREATE_NEW fails when the name exists, so testing and creating are one step. Share mode
        // 0 keeps others from opening the file while it is written.
        const HANDLE handle = ::CreateFileW(widePath(temporaryPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            setErrnoFrom(error);
            // Only a taken name is worth another try; any other error ends the loop with its
            // reason in errno.
            if (error == ERROR_FILE_EXISTS) continue;
            break;
        }
        const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
        // Ownership passes from handle to descriptor to stream, and closing the later one closes
        // the earlier. Each failure therefore closes only the last owner reached.
        if (descriptor < 0) {
            ::CloseHandle(handle);
        } else if (std::FILE* file = ::_fdopen(descriptor, "wb")) {
            return file;
        } else {
            ::_close(descriptor);
        }
        // The file was created but has no stream, so it must not stay behind empty.
        removeFile(temporaryPath);
        break;
    }
    // After 16 taken names the last one is somebody else's file; an empty name keeps the caller
    // from removing it.
    temporaryPath.clear();
    return nullptr;
}

// The C library's buffer has to reach the system first, since _commit writes out only what the
// system already holds.
bool syncFile(std::FILE* file) { return std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0; }

// A rename onto an existing file fails on Windows; MoveFileExW replaces it,
// and within one volume it does so in one step.
bool replaceFile(const std::string& from, const std::string& to) {
    if (::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    // MoveFileExW leaves its reason in GetLastError() and not in errno.
    setErrnoFrom(::GetLastError());
    return false;
}

bool removeFile(const std::string& path) { return ::_wremove(widePath(path).c_str()) == 0; }

#else

namespace {

// New files get the usual permissions (0666 less the umask); a replaced file keeps its own.
mode_t modeFor(const std::string& target) {
    struct stat existing;
    // The mask keeps the permission, set-id and sticky bits and drops the file type that st_mode
    // also holds.
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // umask can be read only by setting it, so the old value is put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool isFolder(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

uint64_t regularFileSize(std::FILE* file) {
    struct stat status;
    // Asking the open descriptor, not a path, describes the very file that will be read, even if
    // its name has since moved.
    const bool regular = ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    return regular ? static_cast<uint64_t>(status.st_size) : 0;
}

std::FILE* createTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    temporaryPath = target + ".tmp-XXXXXX";
    // mkstemp overwrites the six X's in place, hence the writable data(), and creates the file for
    // its owner alone; the permissions are widened afterwards.
    const int descriptor = ::mkstemp(temporaryPath.data());
    if (descriptor < 0) {
        temporaryPath.clear();
        return nullptr;
    }
    ::fchmod(descriptor, modeFor(target));
    // The stream owns the descriptor from here, so fclose closes both.
    if (std::FILE* file = ::fdopen(descriptor, "wb")) return file;
    ::close(descriptor);
    removeFile(temporaryPath);
    temporaryPath.clear();
    return nullptr;
}

// fsync sees only what fflush has already handed to the system, so the order matters.
bool syncFile(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0; }

// POSIX rename replaces an existing target in one step, but only within one file system, which is
// why the temporary file sits beside the target.
bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

#endif
