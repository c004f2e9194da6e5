/*
 * Makes a uniquely named folder, deletes it with its contents, and finds the running program's
 * folder through Linux's /proc.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cowbell-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string BinDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}
