#pragma once
// The system's folder chooser, file-open choosers and yes/no question box, behind one interface
// so that tests can script the answers. Every chooser is modal to its parent.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <variant>

class QWidget;

namespace platform {

class Choosers {
public:
    virtual ~Choosers() = default;
    // A folder, or nothing when cancelled.
    virtual std::optional<QString> choose_folder(QWidget* parent, const QString& title,
                                                 const QString& start_dir) = 0;
    // One existing file (no type filter), or nothing when cancelled.
    virtual std::optional<QString> choose_file(QWidget* parent, const QString& title,
                                               const QString& start_dir) = 0;
    // Several existing files; empty when cancelled.
    virtual QStringList choose_files(QWidget* parent, const QString& title,
                                     const QString& start_dir) = 0;
    // true for yes.
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The real dialogs of the platform (QFileDialog, QMessageBox).
class SystemChoosers : public Choosers {
public:
    std::optional<QString> choose_folder(QWidget* parent, const QString& title,
                                         const QString& start_dir) override;
    std::optional<QString> choose_file(QWidget* parent, const QString& title,
                                       const QString& start_dir) override;
    QStringList choose_files(QWidget* parent, const QString& title,
                             const QString& start_dir) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
};

// Test double: answers are taken from a script in order; every request is recorded.
// An exhausted script answers "cancel" / "no".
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
