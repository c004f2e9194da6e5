#include "engine/log/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace eng {

namespace {
// The file name is enough to find the line, and reads the same on every machine.
std::string_view FileName(std::string_view file) {
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string_view::npos ? file : file.substr(slash + 1);
}
}  // namespace

bool MisuseAborts() {
#ifdef COWBELL_ABORT_ON_MISUSE
    return true;
#else
    return false;
#endif
}

void ReportMisuse(std::string_view condition, std::string_view instead, const char* file,
                  int line) {
    std::string message(instead);
    message += " (failed: ";
    message += condition;
    message += " at ";
    message += FileName(file);
    message += ":" + std::to_string(line) + ")";
    Log::Error(message);
    if (!MisuseAborts()) return;
    // Straight to stderr as well: the sinks may be a test's capture or a file.
    std::fprintf(stderr, "misuse: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng
