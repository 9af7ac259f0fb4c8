#pragma once
// The system's folder chooser, file-open choosers and yes/no question box, behind one interface
// so that tests can script the answers. Every chooser is modal to its parent.
#include <QString>
#include <QStringList>
#include <optional>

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

}  // namespace platform
