/*
 * Answers file, folder and yes/no questions from a prepared queue instead of showing dialogs. Each
 * call first records its request and then takes one answer through next(), so answers must be
 * queued in the order of the calls. An answer of an unsuitable type is used up as well and reads
 * as a cancel or a no.
 */
#include "support/scripted_choosers.h"

#include <QScopeGuard>

namespace platform {

namespace {
std::optional<QString> as_path(const ScriptedChoosers::Answer& a) {
    if (const auto* path = std::get_if<QString>(&a)) return *path;
    return std::nullopt;
}
}  // namespace

ScriptedChoosers::Answer ScriptedChoosers::next() {
    if (script_.empty()) return Cancel{};
    // Pops only after the return value has been copied, since the front element must still exist
    // then.
    const auto drop_front = qScopeGuard([this] { script_.pop_front(); });
    return script_.front();
}

std::optional<QString> ScriptedChoosers::choose_folder(QWidget*, const QString& title,
                                                       const QString& start_dir) {
    requests_.push_back({"folder", title, start_dir});
    return as_path(next());
}

std::optional<QString> ScriptedChoosers::choose_file(QWidget*, const QString& title,
                                                     const QString& start_dir) {
    requests_.push_back({"file", title, start_dir});
    return as_path(next());
}

QStringList ScriptedChoosers::choose_files(QWidget*, const QString& title,
                                           const QString& start_dir) {
    requests_.push_back({"files", title, start_dir});
    const Answer a = next();
    if (const auto* paths = std::get_if<QStringList>(&a)) return *paths;
    // A single path is accepted as a list of one.
    if (const auto* path = std::get_if<QString>(&a)) return {*path};
    return {};
}

bool ScriptedChoosers::ask_yes_no(QWidget*, const QString& title, const QString& text) {
    requests_.push_back({"question", title, text});
    const Answer a = next();
    if (const auto* yes = std::get_if<bool>(&a)) return *yes;
    return false;
}

}  // namespace platform
