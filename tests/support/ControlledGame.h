#pragma once

// The real game binary under --control, driven line by line: each command is answered before the
// next is sent, so a test can steer by what the game reports.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

class ControlledGame {
  public:
    ControlledGame(const std::string& binary, std::vector<std::string> arguments,
                   const std::filesystem::path& errorLog)
        : errorLog_(errorLog) {
        // A game that has gone must fail the test, not kill it on the next write.
        signal(SIGPIPE, SIG_IGN);
        int toGame[2];
        int fromGame[2];
        if (pipe(toGame) != 0 || pipe(fromGame) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toGame[0], STDIN_FILENO);
            dup2(fromGame[1], STDOUT_FILENO);
            const int err = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            close(toGame[1]);
            close(fromGame[0]);
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (auto& a : arguments)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        close(toGame[0]);
        close(fromGame[1]);
        in_ = fdopen(toGame[1], "w");
        out_ = fdopen(fromGame[0], "r");
    }
    ~ControlledGame() { Finish(); }
    ControlledGame(const ControlledGame&) = delete;
    ControlledGame& operator=(const ControlledGame&) = delete;

    // The answer, or {"ok": false, "error": "the game ended"} once it has gone.
    nlohmann::json Send(const nlohmann::json& command) {
        if (!in_ || !out_) return Ended();
        const std::string line = command.dump() + "\n";
        if (std::fputs(line.c_str(), in_) < 0 || std::fflush(in_) != 0) return Ended();
        std::string answer;
        for (int c; (c = std::fgetc(out_)) != EOF && c != '\n';)
            answer.push_back(static_cast<char>(c));
        if (answer.empty()) return Ended();
        return nlohmann::json::parse(answer, nullptr, false);
    }

    // Quits as a player quits and returns the exit code.
    int Finish() {
        if (pid_ <= 0) return exitCode_;
        if (in_) {
            Send({{"cmd", "quit"}});
            std::fclose(in_);
            in_ = nullptr;
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        if (out_) std::fclose(out_);
        out_ = nullptr;
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode_;
    }

    // Sends `signal` and waits for the game to end, its input still open: whatever it does, the
    // signal made it. The exit code; -1 when the signal killed it.
    int Signal(int signal) {
        if (pid_ <= 0) return exitCode_;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        in_ = out_ = nullptr;
        return exitCode_;
    }

    std::string ErrorLog() const {
        std::ifstream in(errorLog_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    static nlohmann::json Ended() { return {{"ok", false}, {"error", "the game ended"}}; }

    std::filesystem::path errorLog_;
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    int exitCode_ = -1;
};

}  // namespace testing_support
