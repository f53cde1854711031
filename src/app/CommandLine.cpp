/*
 * Turns the argument list into a filled Options or the message for the first argument that is
 * wrong. ParseCommandLine walks the list from left to right, setting the plain switches itself and
 * looking up flags that take a value in the ValueFlags table. The setter found there checks the
 * text that follows the flag and either stores it or returns the reason for refusing it. UsageText
 * is written by hand and not built from the table, so a new flag has to be added in both places.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

namespace app {

namespace {

// Accepts the text only if the whole of it is one number of type T. Empty text, leading spaces, a
// leading '+' and values too large for T are refused, and the result does not depend on the
// locale.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so "12px"
    // would pass as 12 without the comparison against the end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Splits at the first lowercase 'x', so "540x960" gives 540 and 960. In "540x960x2" the second
// half is "960x2", which ParseNumber refuses.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseNumber<int>(text.substr(0, x));
    auto h = ParseNumber<int>(text.substr(x + 1));
    // Both limits are inclusive and apply to each side separately: 16x16384 passes, 15x960 does
    // not. The null tests come first because the comparisons read the values.
    if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384) return std::nullopt;
    return std::pair{*w, *h};
}

using ValueSetter = std::function<std::optional<std::string>(Options&, const std::string&)>;

// Each flag that takes a value: what it does with it, or why the value is refused.
const std::map<std::string, ValueSetter>& ValueFlags() {
    // Built on the first call and shared from then on. ParseCommandLine compares an iterator from
    // one call with end() from another, which is valid only because both calls return the same
    // map.
    static const std::map<std::string, ValueSetter>
        flags =
            {
                {"--save-dir",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     // An empty argument, as an unset shell variable in quotes produces, is
                     // refused here instead of being stored as a directory.
                     if (v.empty()) return "--save-dir needs a directory";
                     o.saveDir = v;
                     return std::nullopt;
                 }},
                {"--content",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     o.contentDir = v;
                     return std::nullopt;
                 }},
                {"--size",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     auto size = ParseSize(v);
                     if (!size)
                         return "--size takes WIDTHxHEIGHT in pixels, e.g. 540x960, not '" + v +
                                "'";
                     // Width and height are stored only after both have parsed, so within Options
                     // they are either both set or both unset.
                     o.width = size->first;
                     o.height = size->second;
                     return std::nullopt;
                 }},
                {"--seconds",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     auto s = ParseNumber<double>(v);
                     // Zero is accepted and differs from leaving the flag out, which keeps the
                     // option unset.
                     if (!s || *s < 0)
                         return "--seconds takes a number of seconds >= 0, not '" + v + "'";
                     o.seconds = *s;
                     return std::nullopt;
                 }},
                {"--frames",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     auto n = ParseNumber<long>(v);
                     if (!n || *n < 0) return "--frames takes a whole number >= 0, not '" + v + "'";
                     o.frames = *n;
                     return std::nullopt;
                 }},
                {"--dt",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     auto dt = ParseNumber<double>(v);
                     if (!dt || *dt <= 0 || *dt > 1)
                         return "--dt takes seconds in (0, 1], not '" + v + "'";
                     o.dt = *dt;
                     return std::nullopt;
                 }},
                {"--seed",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     // from_chars takes no minus sign for an unsigned type, so "-1" is refused
                     // instead of wrapping round to a huge seed.
                     auto seed = ParseNumber<std::uint64_t>(v);
                     if (!seed) return "--seed takes a whole number >= 0, not '" + v + "'";
                     o.seed = *seed;
                     return std::nullopt;
                 }},
                {"--input",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     o.inputFile = v;
                     return std::nullopt;
                 }},
                {"--dump-state",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     o.dumpFile = v;
                     return std::nullopt;
                 }},
                {"--record",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     if (v.empty()) return "--record needs a file";
                     o.recordFile = v;
                     return std::nullopt;
                 }},
                {"--print-save",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     if (v.empty()) return "--print-save needs a directory";
                     o.printSaveDir = v;
                     return std::nullopt;
                 }},
                {"--screenshot",
                 [](Options& o, const std::string& v) -> std::optional<std::string> {
                     o.screenshotFile = v;
                     return std::nullopt;
                 }},
            };
    return flags;
}

}  // namespace

// Stops at the first error and drops whatever was filled in before it. A flag given twice is not
// an error: the later value overwrites the earlier one.
std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a wrong argument later in the list still yields an
            // error and not the help option.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--control") {
            options.control = true;
        } else if (auto it = ValueFlags().find(arg); it != ValueFlags().end()) {
            // A flag in last place has nothing after it, so this test must come before the index
            // is advanced below.
            if (i + 1 >= args.size()) return CommandLineError{arg + " needs a value"};
            // The increment steps over the value, so the loop does not read it as a flag. The
            // value is taken whatever it looks like: "--seconds -1" reaches the setter, which
            // answers with its own message about the range.
            if (auto error = it->second(options, args[++i])) return CommandLineError{*error};
        } else {
            return CommandLineError{"unknown argument '" + arg + "' (see --help)"};
        }
    }
    return options;
}

// Returns the text without printing it, so the caller chooses the output stream. The adjacent
// literals join into one string, so each line needs its own "\n"; the --input line is the one
// split over two literals.
std::string UsageText() {
    return "usage: lightkeep [options]\n"
           "  (no options)       play in a window (540x960), saves in the per-user directory\n"
           "  --save-dir DIR     keep the preference database and analytics outbox in DIR\n"
           "  --headless         no window and no GL; fixed frame time; 1080x1920 virtual screen\n"
           "  --size WxH         window or virtual screen size in pixels\n"
           "  --seconds S        run S seconds, then quit as a player quits (saves)\n"
           "  --frames N         run N frames, then quit as a player quits (saves)\n"
           "  --dt SEC           fixed frame time (default 1/60 when headless)\n"
           "  --seed N           seed every random draw\n"
           "  --input FILE       scripted input, JSON Lines: "
           "{\"t\":0.5,\"type\":\"down\",\"x\":540,\"y\":600}\n"
           "                     types: down, move, up (x, y), key (key), click (ui path);\n"
           "                     or a --record file, replayed frame by frame from its start\n"
           "                     (give --save-dir: the replay puts the recorded save there)\n"
           "  --record FILE      record the run's start and every input to FILE (JSON Lines)\n"
           "  --print-save DIR   print the saved game in DIR as JSON, reading only\n"
           "  --dump-state FILE  write a JSON snapshot of the game on exit\n"
           "  --screenshot FILE  write the last frame as PNG on exit\n"
           "  --control          advance only when told: one JSON command per line on stdin\n"
           "                     (step, down, move, up, key, click, dump, ui, screenshot,\n"
           "                     background, quit)\n"
           "  --content DIR      read game content from DIR instead of the built-in folder\n"
           "  --help             this text\n"
           "exit codes: 0 done, 1 no window or drawing, 2 bad command line, 3 content error,\n"
           "            4 save store unusable\n"
           "SIGTERM, SIGINT and SIGHUP quit as a player quits (the game saves)\n";
}

}  // namespace app
