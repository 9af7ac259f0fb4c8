/*
 * Runs Qt's static modal dialogs and turns their answers into the interface's terms, a cancelled
 * single choice going through unless_empty to become nullopt.
 */
#include "platform/choosers.h"

#include <QFileDialog>
#include <QMessageBox>

namespace platform {

namespace {
std::optional<QString> unless_empty(const QString& path) {
    // Qt reports a cancelled dialog as a null string, for which isEmpty() also holds, so a
    // returned optional never contains an empty path.
    if (path.isEmpty()) return std::nullopt;
    return path;
}
}  // namespace

std::optional<QString> SystemChoosers::choose_folder(QWidget* parent, const QString& title,
                                                     const QString& start_dir) {
    return unless_empty(
        QFileDialog::getExistingDirectory(parent, title, start_dir, QFileDialog::ShowDirsOnly));
}

std::optional<QString> SystemChoosers::choose_file(QWidget* parent, const QString& title,
                                                   const QString& start_dir) {
    return unless_empty(QFileDialog::getOpenFileName(parent, title, start_dir));
}

QStringList SystemChoosers::choose_files(QWidget* parent, const QString& title,
                                         const QString& start_dir) {
    // Needs no conversion, as a cancelled dialog already gives an empty list.
    return QFileDialog::getOpenFileNames(parent, title, start_dir);
}

bool SystemChoosers::ask_yes_no(QWidget* parent, const QString& title, const QString& text) {
    // Dismissing the box with Escape counts as No, hence false.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace platform
