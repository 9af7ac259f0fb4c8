#include "platform/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

constexpr std::array quit_signal_numbers{SIGTERM, SIGINT, SIGHUP};

// The pipe's write end for the handler; -1 while no QuitSignals lives.
volatile std::sig_atomic_t write_end = -1;

extern "C" void note_signal(int) {
    // write() is safe in a handler; errno is the interrupted code's. A full pipe already holds
    // bytes enough to be noticed.
    const int saved = errno;
    const char byte = 1;
    (void)::write(static_cast<int>(write_end), &byte, 1);
    errno = saved;
}

void set_handler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the interrupted read or write goes on
    for (const int number : quit_signal_numbers) ::sigaction(number, &action, nullptr);
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal)) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;  // the signals keep their defaults
    read_end_ = ends[0];
    write_end = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(read_end_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });
    set_handler(note_signal);
}

QuitSignals::~QuitSignals() {
    if (!notifier_) return;
    set_handler(SIG_DFL);
    notifier_.reset();
    ::close(static_cast<int>(write_end));
    write_end = -1;
    ::close(read_end_);
}

void QuitSignals::drain() {
    char bytes[16];
    for (;;) {
        const ssize_t got = ::read(read_end_, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        for (ssize_t i = 0; i < got; ++i) on_signal_();
    }
}

}  // namespace platform
