#include "engine/assets/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace eng {
namespace {

std::string& Override() {
    static std::string root;
    return root;
}

std::string& Variable() {
    static std::string name;
    return name;
}

// Worked out once per variable: the folder does not move during a run.
std::optional<std::string>& Default() {
    static std::optional<std::string> root;
    return root;
}

std::string DefaultRoot() {
    // A variable that is set but empty counts as not set.
    if (!Variable().empty())
        if (const char* env = std::getenv(Variable().c_str()); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return (exe.parent_path() / "content").string();
    // Without the executable's path, the folder is relative to the working directory.
    return "content";
}

}  // namespace

const std::string& ContentRoot() {
    if (!Override().empty()) return Override();
    if (!Default()) Default() = DefaultRoot();
    return *Default();
}

void SetContentRoot(std::string root) {
    Override() = std::move(root);
}

void SetContentDirVariable(std::string variable) {
    if (variable == Variable()) return;
    Variable() = std::move(variable);
    // The cached default came from the old variable, so the next ContentRoot call has to work it
    // out again.
    Default().reset();
}

bool IsSafeAssetPath(std::string_view p) {
    if (p.empty() || p.front() == '/') return false;
    for (char c : p)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    size_t start = 0;
    // The bound includes p.size() so that "ui/" yields a last, empty segment and is refused, as
    // "a//b" is.
    while (start <= p.size()) {
        const size_t slash = p.find('/', start);
        const std::string_view part = p.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (part.size() >= 2 && part[1] == ':') return false;  // drive letters
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

Result<std::string> ReadContentText(std::string_view assetPath, std::string_view extension) {
    if (!IsSafeAssetPath(assetPath)) return Status::Fail("refused path outside content");
    const std::string file = ContentRoot() + "/" + std::string(assetPath) + std::string(extension);
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Fail("cannot open " + file);
    // A regular file is read into one block of its size: a stream's doubling
    // buffer and its copy touched three times the world file's size in fresh
    // pages. Anything else (no size to be had) goes through the stream.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string text(size_t(size), '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(size_t(in.gcount()));
    return text;
}

}  // namespace eng
