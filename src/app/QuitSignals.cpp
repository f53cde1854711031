/*
 * Turns a termination signal into a stored number and a byte in a pipe, so that a loop asking
 * QuitSignalled and a reader waiting in poll both learn of it. InstallQuitSignals opens the pipe
 * before it sets the handlers. SignalAwareLines::Next then waits on its input and the pipe
 * together, and looks at the number again on each turn of its loop.
 */
#include "app/QuitSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

namespace app {

namespace {

// A signal handler reaches nothing but process-wide state: the signal's number and a pipe that
// a waiting read can watch.
std::atomic<int> received{0};
int wakeRead = -1;
int wakeWrite = -1;

void OnQuitSignal(int signal) {
    // Stored before the byte goes out, so a reader woken by the pipe already finds the number set.
    received.store(signal);
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
    }
}

}  // namespace

void InstallQuitSignals() {
    int fds[2];
    if (wakeWrite < 0 && pipe(fds) == 0) {
        for (int fd : fds)
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        // A full pipe must not block the handler; the bytes already in it are enough to wake poll.
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // no SA_RESTART: a blocked read returns at once
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int QuitSignalled() {
    return received.load();
}

std::optional<std::string> SignalAwareLines::Next() {
    for (;;) {
        if (QuitSignalled() != 0) return std::nullopt;
        if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        if (ended_) {
            if (buffer_.empty()) return std::nullopt;
            // Input that ends without a newline still gives its last line: "a", newline, "b"
            // yields a, then b, then none.
            return std::exchange(buffer_, std::string());
        }
        pollfd watched[2] = {{fd_, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        if (poll(watched, wakeRead >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            ended_ = true;
            continue;
        }
        if (watched[0].revents == 0) continue;
        char chunk[4096];
        const ssize_t n = read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended_ = true;
            continue;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace app
