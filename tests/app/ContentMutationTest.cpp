// Seeded mutations of the real content, each run through the game's own start: a broken file
// stops start-up with a content error naming it, never with a crash, and an unbroken one plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/content/ContentError.h"
#include "engine/content/Json.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode matters because the original bytes are written back after each mutation. The
// temporary stream closes with the statement, so the game reads a complete file.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A private copy of the content folder; each mutation breaks one file and puts it back.
class ContentCopy {
  public:
    ContentCopy() {
        // The process id keeps test processes running side by side out of each other's folder.
        // Leftovers of an earlier process with the same id are removed before copying.
        root_ = fs::temp_directory_path() / ("lk-content-mutation-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(LK_DEFAULT_CONTENT_DIR, root_, fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files_.push_back(entry.path());
        // Directory iteration has no specified order; without sorting, the same seed could pick
        // different files on another machine.
        std::sort(files_.begin(), files_.end());
    }
    ~ContentCopy() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }
    const std::vector<fs::path>& files() const { return files_; }

  private:
    fs::path root_;
    std::vector<fs::path> files_;
};

// Both flags false means the game started, stepped and produced its dump.
struct Outcome {
    bool contentError = false;
    std::string message;  // the content error, or what went wrong otherwise
    bool other = false;   // anything but a clean start or a content error
};

// Starts the game on the given content with an emptied save folder, so no run inherits progress
// from the one before. Three frames and a dump follow the start, to reach content that is first
// used after loading. The host is destroyed at the end of the try block, before the next call
// clears the folder. A crash is not turned into an Outcome: it ends the test process.
Outcome StartOver(const fs::path& content, const fs::path& saves) {
    fs::remove_all(saves);
    fs::create_directories(saves);
    app::HostSettings settings;
    settings.saveDir = saves;
    settings.contentDir = content;
    Outcome outcome;
    try {
        app::GameHost host(settings);
        for (int i = 0; i < 3; ++i)
            host.Step(1.0f / 60.0f);
        (void)host.Dump().dump();
    } catch (const engine::ContentError& e) {
        outcome.contentError = true;
        outcome.message = e.what();
    } catch (const std::exception& e) {
        outcome.other = true;
        outcome.message = e.what();
    }
    return outcome;
}

// Picks a value likely to break a reader: a wrong type, an empty container, or a number out of
// range. The last two lie just outside a 32-bit signed integer, one past each end.
Json Extreme(std::mt19937& random) {
    static const std::vector<Json> values = {nullptr,
                                             -1,
                                             0,
                                             std::numeric_limits<std::int64_t>::max(),
                                             -1e30,
                                             1e30,
                                             "",
                                             "x",
                                             Json::array(),
                                             Json::object(),
                                             true,
                                             2147483648.0,
                                             -2147483649.0};
    return values[random() % values.size()];
}

// One change of a parsed content file: a value replaced, a key or element dropped, a list
// emptied.
bool MutateJson(Json& root, std::mt19937& random) {
    // Collects the root and every value below it, level by level. The loop uses an index because
    // push_back may reallocate the vector; the stored pointers stay valid because the tree is not
    // changed until one node has been picked.
    std::vector<Json*> nodes{&root};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->is_structured())
            for (Json& child : *nodes[i])
                nodes.push_back(&child);
    Json& node = *nodes[random() % nodes.size()];
    // Half the draws replace the node, a quarter drop one of its children and a quarter empty it.
    // False means the draw did not fit the node, such as dropping from a plain number, and the
    // tree is unchanged.
    switch (random() % 4) {
        case 0:
        case 1:
            node = Extreme(random);
            return true;
        case 2:
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, random() % node.size());
                node.erase(it.key());
                return true;
            }
            if (node.is_array() && !node.empty()) {
                node.erase(random() % node.size());
                return true;
            }
            return false;
        default:
            if (!node.is_structured()) return false;
            node = node.is_array() ? Json::array() : Json::object();
            return true;
    }
}

// Damages the raw text, reaching broken syntax that edits to a parsed tree cannot produce. The
// text must not be empty, since the random positions are taken modulo its size.
std::string MutateText(std::string text, std::mt19937& random) {
    switch (random() % 4) {
        case 0:
            text.resize(random() % text.size());
            return text;
        case 1: {  // a number no double holds
            // The number goes in as an extra entry ahead of the old value: "a": 5 becomes "a":
            // 1e999, "_": 5. The syntax stays whole and only the number's range is wrong. When no
            // colon follows the random position, a stray character is appended instead.
            const std::size_t colon = text.find(": ", random() % text.size());
            if (colon == std::string::npos) return text + "x";
            return text.substr(0, colon + 2) + "1e999, \"_\": " + text.substr(colon + 2);
        }
        case 2: {  // arrays nested far past any content
            const std::size_t at = text.find('{');
            const std::size_t depth = 100000;
            return text.substr(0, at + 1) + "\"deep\": " + std::string(depth, '[') +
                   std::string(depth, ']') + "," + text.substr(at + 1);
        }
        default:
            // The modulus has to equal the number of characters in the literal, which is ten.
            text[random() % text.size()] = "{}[],:\"\\\x01\xff"[random() % 10];
            return text;
    }
}

}  // namespace

// The cases that used to crash, each one file of the real content broken one way.
TEST(ContentMutation, KnownBreakagesStopWithTheFileNamed) {
    ContentCopy copy;
    // A sibling of the content copy, not a folder inside it, so saves never mix with content.
    // ContentCopy does not delete it; the test does so at the end.
    const fs::path saves = copy.root().string() + "-saves";
    const auto breakOne = [&](const std::string& relative, auto change) {
        const fs::path file = copy.root() / relative;
        const std::string original = ReadText(file);
        WriteText(file, change(original));
        const Outcome outcome = StartOver(copy.root(), saves);
        // Restored before the checks, so each breakage is tried alone.
        WriteText(file, original);
        EXPECT_TRUE(outcome.contentError) << relative << ": " << outcome.message;
        EXPECT_NE(outcome.message.find(file.string()), std::string::npos)
            << relative << ": " << outcome.message;
    };
    // Turns an edit of parsed JSON into the text-to-text change that breakOne expects.
    const auto jsonChange = [](auto edit) {
        return [edit](const std::string& text) {
            Json json = Json::parse(text);
            edit(json);
            return json.dump(1);
        };
    };
    breakOne("Config/GameConfig.json",
             [](std::string text) { return "{\"big\": 1e999," + text.substr(text.find('{') + 1); });
    breakOne("Levels/Level 1.json", [](std::string text) {
        return "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "," +
               text.substr(text.find('{') + 1);
    });
    breakOne("Scenes/Main.json", jsonChange([](Json& main) {
                 for (Json& child : main["children"])
                     if (child["name"] == "States") child["children"] = Json::array();
             }));
    breakOne("Scenes/Main.json", jsonChange([](Json& main) {
                 for (Json& child : main["children"])
                     if (child["name"] == "States")
                         child["children"][0]["components"] = Json::array();
             }));
    breakOne("Animation/Enemy.json",
             [](const std::string&) { return std::string("{\"states\": ["); });
    fs::remove_all(saves);
}

TEST(ContentMutation, SeededMutationsStopWithTheFileNamedOrPlay) {
    ContentCopy copy;
    const fs::path saves = copy.root().string() + "-saves";
    // The standard fixes this generator's sequence, so the same content gives the same mutations.
    // A larger count only adds to the end: the first forty stay as they were.
    std::mt19937 random(1225);
    // Each mutation is a whole start of the game (a second under the sanitizers), so CI runs a
    // few dozen; LK_CONTENT_MUTATIONS=300 runs a longer session outside it.
    const char* asked = std::getenv("LK_CONTENT_MUTATIONS");
    // atoi gives 0 for text that is not a number, which the lower bound turns into one mutation.
    const int mutations = asked ? std::max(1, std::atoi(asked)) : 40;
    int stopped = 0, played = 0;
    for (int i = 0; i < mutations; ++i) {
        const fs::path file = copy.files()[random() % copy.files().size()];
        const std::string original = ReadText(file);
        std::string broken;
        if (random() % 3 == 0) {
            broken = MutateText(original, random);
        } else {
            Json json = Json::parse(original);
            // A refused draw leaves the tree untouched, so drawing again still ends with exactly
            // one change.
            while (!MutateJson(json, random)) {
            }
            broken = json.dump(1);
        }
        WriteText(file, broken);
        const Outcome outcome = StartOver(copy.root(), saves);
        WriteText(file, original);
        const std::string what = "mutation " + std::to_string(i) + " of " + file.string();
        ASSERT_FALSE(outcome.other) << what << ": " << outcome.message;
        if (outcome.contentError) {
            ++stopped;
            // The broken file is in the message, by its file name or by its content name
            // (a template named by the level that uses it).
            fs::path name = fs::relative(file, copy.root());
            // Gives the content name, such as "Levels/Level 1" for "Levels/Level 1.json".
            name.replace_extension();
            EXPECT_TRUE(outcome.message.find(file.filename().string()) != std::string::npos ||
                        outcome.message.find(name.generic_string()) != std::string::npos)
                << what << ": " << outcome.message;
        } else {
            ++played;
        }
    }
    // With forty mutations the limit is 5, so at least six must stop and at least six must play.
    // The second bound catches a game that refuses everything, which would otherwise pass.
    EXPECT_GT(stopped, mutations / 8) << "hardly any mutation broke the content: it tests little";
    EXPECT_GT(played, mutations / 8);
    fs::remove_all(saves);
}
