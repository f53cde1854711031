/*
 * Declares what the command line can ask for and how the outcome is returned: a call to
 * ParseCommandLine yields either Options or CommandLineError, so the caller must test which one it
 * holds.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// An empty optional means the flag was not given, which leaves the default to the code that reads
// it.
struct Options {
    std::optional<std::string> saveDir;
    bool headless = false;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::optional<double> dt;
    std::optional<std::uint64_t> seed;  // none: 1, or a replayed recording's own
    std::optional<std::string> inputFile;
    std::optional<std::string> dumpFile;
    std::optional<std::string> screenshotFile;
    bool control = false;
    bool help = false;
    std::optional<std::string> contentDir;
    std::optional<std::string> recordFile;
    std::optional<std::string> printSaveDir;
};

struct CommandLineError {
    std::string message;
};

// Parses the arguments after the program name.
std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// Process exit codes.
enum ExitCode : int { kExitOk = 0, kExitUsage = 2, kExitContent = 3, kExitSaveStore = 4 };

}  // namespace app
