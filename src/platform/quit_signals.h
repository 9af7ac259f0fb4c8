#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a terminal that closes) turned into a call made by
// the event pump, so that they can end the program as its own close request does, saving first.
// The handler only writes one byte into a pipe of its own; a notifier on the pipe's other end is
// delivered by processEvents, in every pump of the display loop and in the nested loops of
// dialogs alike.
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class QuitSignals {
public:
    // From now on the three signals call `on_signal` from a pump, once per signal. Only one may
    // live at a time; a QCoreApplication must exist.
    explicit QuitSignals(std::function<void()> on_signal);
    // The signals' default actions again.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

private:
    void drain();

    std::function<void()> on_signal_;
    int read_end_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform
