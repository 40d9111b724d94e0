#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/headless/headless.h"

namespace {

void throwRuntimeError(int16_t errorNumber) { throw FuzzRuntimeError{errorNumber}; }

std::string workFolder;

// A run that ends normally takes its folder with it; one that crashes leaves it.
void removeWorkFolder() {
    std::error_code ignored;
    if (chdir("/") == 0) std::filesystem::remove_all(workFolder, ignored);
}

}  // namespace

void setUpFuzzProcess() {
    // The game's files live in memory where the system has a folder for that
    // (unless TMPDIR says otherwise): every input of the whole-script target
    // starts the game, which creates Zobl.dat, and creating a file on disk
    // each time was a large part of a short input.
    const char* base = std::getenv("TMPDIR");
    std::error_code ignored;
    if (!(base && *base)) base = std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/zorbelkan-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("zorbelkan fuzz: temporary folder");
        std::abort();
    }
    workFolder = pattern;
    std::atexit(removeWorkFolder);
    HeadlessOptions options;
    options.seed = 1;
    options.date = "12-21-2026";
    configureHeadless(options);
    installErrorHandler(throwRuntimeError);
}

void writeWholeFile(const std::string& name, const uint8_t* data, size_t size) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    size_t put = 0;
    while (put < size) {
        ssize_t w = ::write(fd, data + put, size - put);
        if (w <= 0) std::abort();
        put += static_cast<size_t>(w);
    }
    ::close(fd);
}

std::string readWholeFileText(const std::string& name) {
    std::string bytes;
    FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return bytes;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}
