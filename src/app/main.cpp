/*
 * Runs the program from command line to exit code. Options are parsed first, then an input script
 * or recording is read, because a recording supplies defaults for the screen size, run length and
 * seed that go into the host settings. The game then runs as windowed play, windowed control,
 * headless control or a plain headless run, and FinishRun closes each of them. Bad input and the
 * caught exceptions end in Fail, which prints the reason and returns the exit code.
 */
#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeviceServices.h"
#include "app/GameHost.h"
#include "app/QuitSignals.h"
#include "app/Recording.h"
#include "app/Runners.h"
#include "app/SaveReport.h"
#include "app/ScriptedInput.h"
#include "app/WindowShell.h"
#include "engine/content/ContentError.h"
#include "engine/prefs/PrefsError.h"

namespace {

// SDL allocates the returned string, so it is copied into the path before being freed. When SDL
// offers no folder, "save" under the current directory is used.
std::filesystem::path DefaultSaveDir() {
    char* path = SDL_GetPrefPath("Lightkeep", "Lightkeep");
    if (!path) return std::filesystem::current_path() / "save";
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
}

// The first line that is not blank; "" when there is none.
std::string FirstLine(const std::string& file) {
    // Opens a stream of its own, so the caller's stream is still at the start when the parser
    // reads it. A file that cannot be opened gives "".
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) return line;
    return "";
}

int Fail(int code, const std::string& message) {
    std::cerr << "lightkeep: " << message << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Ours before SDL starts, so a signal quits the same way with a window or without.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    app::InstallQuitSignals();
    // The program's own name, argv[0], is left out.
    auto parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<app::CommandLineError>(&parsed))
        return Fail(app::kExitUsage, error->message);
    app::Options options = std::get<app::Options>(parsed);
    if (options.help) {
        std::cout << app::UsageText();
        return app::kExitOk;
    }

    // Returns before any device is opened or game is made.
    if (options.printSaveDir) return app::PrintSave(*options.printSaveDir, std::cout, std::cerr);

    std::vector<app::TimedAction> script;
    std::optional<app::Recording> recording;
    if (options.inputFile) {
        std::ifstream in(*options.inputFile);
        if (!in) return Fail(app::kExitUsage, "cannot read input file " + *options.inputFile);
        const auto lineError = [&options](const app::ScriptError& error) {
            return "input file " + *options.inputFile + " line " + std::to_string(error.line) +
                   ": " + error.message;
        };
        // The first line that is not blank decides the format: a recording header selects the
        // replay, anything else is parsed as a timed script.
        if (app::IsRecordingHeader(FirstLine(*options.inputFile))) {
            auto result = app::ParseRecording(in);
            if (auto* error = std::get_if<app::ScriptError>(&result))
                return Fail(app::kExitUsage, lineError(*error));
            recording = std::get<app::Recording>(std::move(result));
            // The replay begins with the recorded save, which replaces the one in the directory.
            if (!options.saveDir)
                return Fail(app::kExitUsage,
                            "a recording replays from its own saved game: give --save-dir DIR "
                            "(the save in DIR is replaced)");
        } else {
            auto result = app::ParseInputScript(in);
            if (auto* error = std::get_if<app::ScriptError>(&result))
                return Fail(app::kExitUsage, lineError(*error));
            script = std::get<std::vector<app::TimedAction>>(result);
        }
    }

    if (recording) {
        // A replay shows the recorded screen for the recorded frames, in a window as headless.
        if (!options.width) {
            options.width = recording->start.width;
            options.height = recording->start.height;
        }
        // A frame or time limit given on the command line wins over the recording's length.
        if (!options.frames && !options.seconds) options.frames = app::ReplayFrames(*recording);
    }

    app::HostSettings settings;
    settings.saveDir = options.saveDir ? std::filesystem::path(*options.saveDir) : DefaultSaveDir();
    settings.contentDir =
        options.contentDir ? std::filesystem::path(*options.contentDir) : LK_DEFAULT_CONTENT_DIR;
    // A seed from the command line comes first, then the recorded one, then 1: with 7 recorded and
    // 3 given, the run uses 3.
    settings.seed = options.seed.value_or(recording ? recording->start.seed : 1);
    // Only free play in a window goes on without the navmesh; a driven, recorded or replayed run,
    // or one with a fixed frame time, stays repeatable.
    settings.waitForNavmesh = options.headless || options.control || options.dt.has_value() ||
                              options.recordFile.has_value() || recording.has_value();
    // Width stands for the pair: height is read whenever width is set, so the two must be set
    // together. Headless and control runs without a size keep the defaults of HostSettings.
    if (options.width) {
        settings.width = *options.width;
        settings.height = *options.height;
    } else if (!options.headless && !options.control) {
        settings.width = 540;
        settings.height = 960;
    }
    if (options.recordFile) settings.recordFile = *options.recordFile;
    if (recording) {
        settings.startRecord = recording->start.record;
        const std::string content = app::ContentHash(settings.contentDir);
        // Different content only warns, and the replay goes on.
        if (content != recording->start.content)
            std::cerr << "[warning] the recording was made with other content (" +
                             recording->start.content + ", this is " + content +
                             "); playing on, but it may not play out the same\n";
    }
    // Points into the recording held by main, which outlives the run.
    const app::Recording* replay = recording ? &*recording : nullptr;

    // Declared outside the try block, so it outlives the host that gets its mixer and browser
    // through the settings.
    const app::DeviceServices device = app::OpenDeviceServices(!options.headless);
    settings.mixer = device.mixer;
    settings.browser = device.browser;

    try {
        if (!options.control && !options.headless) {
            // RunWindowed calls this factory on another thread, where it reads the settings by
            // reference; they must not change until the call returns. The host comes back even
            // when no window could be opened, so FinishRun can be given it together with the
            // failure code.
            app::WindowedRun run =
                app::RunWindowed([&settings] { return std::make_unique<app::GameHost>(settings); },
                                 options, script, replay);
            return app::FinishRun(*run.host, options, run.code);
        }
        app::GameHost host(settings);
        int code = app::kExitOk;
        app::SignalAwareLines commands(STDIN_FILENO);
        const app::NextLine next = [&commands] { return commands.Next(); };
        // Free play in a window has already returned, so a run that is not headless here is under
        // control. The script and the replay are not passed to either control run.
        if (!options.headless) {
            code = app::RunWindowedControl(host, next, std::cout, options);
        } else if (options.control) {
            // Without a fixed frame time, each controlled step lasts a sixtieth of a second.
            code = app::RunControl(host, next, std::cout, options.dt.value_or(1.0 / 60.0));
        } else {
            code = app::RunHeadless(host, options, script, replay);
        }
        // Kept inside the try block so that a save error while finishing also gets its own exit
        // code.
        return app::FinishRun(host, options, code);
    } catch (const engine::PrefsError& e) {
        // Errors from making the game on the loading thread arrive here too, since RunWindowed
        // rethrows them on this one.
        return Fail(app::kExitSaveStore, std::string("save store unusable: ") + e.what());
    } catch (const engine::ContentError& e) {
        return Fail(app::kExitContent, std::string("content error: ") + e.what());
    } catch (const app::RecordError& e) {
        return Fail(app::kExitUsage, e.what());
    }
}
