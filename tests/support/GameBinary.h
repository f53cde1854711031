#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

// Runs the real game binary (LK_GAME_BINARY, set by the test target) through the shell, with
// `stdinText` as its standard input; returns its exit code and what it printed: standard output
// alone, or with its log (standard error) when `withLog` is set.
struct RunResult {
    int exitCode = -1;
    std::string out;
};

inline RunResult RunGame(const std::string& arguments, const std::string& stdinText = "",
                         bool withLog = false) {
    // A private file per call: test programs run side by side.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lightkeep-stdin-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return {};
    close(fd);
    const std::filesystem::path input = pattern;
    std::ofstream(input) << stdinText;
    const std::string command = std::string(LK_GAME_BINARY) + " " + arguments + " < '" +
                                input.string() + "'" + (withLog ? " 2>&1" : " 2>/dev/null");
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove(input);
    return result;
}

// A fresh save directory per test.
inline std::filesystem::path FreshDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lightkeep-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace testing_support
