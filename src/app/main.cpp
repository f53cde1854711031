#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeviceServices.h"
#include "app/GameHost.h"
#include "app/Runners.h"
#include "app/ScriptedInput.h"
#include "app/WindowShell.h"
#include "engine/content/ContentError.h"
#include "engine/prefs/PrefsError.h"

namespace {

std::filesystem::path DefaultSaveDir() {
    char* path = SDL_GetPrefPath("Lightkeep", "Lightkeep");
    if (!path) return std::filesystem::current_path() / "save";
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
}

int Fail(int code, const std::string& message) {
    std::cerr << "lightkeep: " << message << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* error = std::get_if<app::CommandLineError>(&parsed))
        return Fail(app::kExitUsage, error->message);
    const app::Options options = std::get<app::Options>(parsed);
    if (options.help) {
        std::cout << app::UsageText();
        return app::kExitOk;
    }

    std::vector<app::TimedAction> script;
    if (options.inputFile) {
        std::ifstream in(*options.inputFile);
        if (!in) return Fail(app::kExitUsage, "cannot read input file " + *options.inputFile);
        auto result = app::ParseInputScript(in);
        if (auto* error = std::get_if<app::ScriptError>(&result))
            return Fail(app::kExitUsage, "input file " + *options.inputFile + " line " +
                                             std::to_string(error->line) + ": " + error->message);
        script = std::get<std::vector<app::TimedAction>>(result);
    }

    app::HostSettings settings;
    settings.saveDir = options.saveDir ? std::filesystem::path(*options.saveDir) : DefaultSaveDir();
    settings.contentDir =
        options.contentDir ? std::filesystem::path(*options.contentDir) : LK_DEFAULT_CONTENT_DIR;
    settings.seed = options.seed;
    if (options.width) {
        settings.width = *options.width;
        settings.height = *options.height;
    } else if (!options.headless && !options.control) {
        settings.width = 540;
        settings.height = 960;
    }

    const app::DeviceServices device = app::OpenDeviceServices(!options.headless);
    settings.mixer = device.mixer;
    settings.browser = device.browser;

    try {
        if (!options.control && !options.headless) {
            app::WindowedRun run = app::RunWindowed(
                [&settings] { return std::make_unique<app::GameHost>(settings); }, options, script);
            return app::FinishRun(*run.host, options, run.code);
        }
        app::GameHost host(settings);
        int code = app::kExitOk;
        if (!options.headless) {
            code = app::RunWindowedControl(host, std::cin, std::cout, options);
        } else if (options.control) {
            code = app::RunControl(host, std::cin, std::cout, options.dt.value_or(1.0 / 60.0));
        } else {
            code = app::RunHeadless(host, options, script);
        }
        return app::FinishRun(host, options, code);
    } catch (const engine::PrefsError& e) {
        return Fail(app::kExitSaveStore, std::string("save store unusable: ") + e.what());
    } catch (const engine::ContentError& e) {
        return Fail(app::kExitContent, std::string("content error: ") + e.what());
    }
}
