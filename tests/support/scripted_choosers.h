#pragma once
// Choosers whose answers are taken from a script in order; every request is recorded.
// An exhausted script answers "cancel" / "no".
#include <deque>
#include <variant>

#include "platform/choosers.h"

namespace platform {

class ScriptedChoosers : public Choosers {
public:
    struct Cancel {};
    using Answer = std::variant<Cancel, QString, QStringList, bool>;
    struct Request {
        QString kind;  // "folder", "file", "files", "question"
        QString title;
        QString start_dir_or_text;
    };

    void answer(Answer a) { script_.push_back(std::move(a)); }
    const std::deque<Request>& requests() const { return requests_; }
    std::size_t pending_answers() const { return script_.size(); }

    std::optional<QString> choose_folder(QWidget* parent, const QString& title,
                                         const QString& start_dir) override;
    std::optional<QString> choose_file(QWidget* parent, const QString& title,
                                       const QString& start_dir) override;
    QStringList choose_files(QWidget* parent, const QString& title,
                             const QString& start_dir) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;

private:
    Answer next();
    std::deque<Answer> script_;
    std::deque<Request> requests_;
};

}  // namespace platform
