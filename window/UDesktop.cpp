/*
 * Answers the window's requests with Qt's dialogs, screens and standard folders. Its message and
 * file dialogs are modal: a call returns only once the user has answered, while events go on being
 * handled. Both file requests share one dialog routine, and a cancelled file or choice dialog
 * comes back as an empty optional.
 */
#include "window/UDesktop.h"

#include "window/UTermsBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QSettings>

namespace {
std::optional<QString> RunDialog(QWidget* Parent, const TFileDialog& Dialog,
                                 QFileDialog::AcceptMode Mode) {
    QFileDialog dialog(Parent, Dialog.Title, Dialog.InitialDirectory, Dialog.Filter);
    dialog.setAcceptMode(Mode);
    dialog.setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Added to a typed name that has no suffix.
    dialog.setDefaultSuffix(Dialog.DefaultExtension);
    // The dialog's own overwrite question is off because TMainForm::SaveFile asks before another
    // file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(Dialog.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}
} // namespace

void TQtDesktop::ShowMessage(QWidget* Parent, const QString& Text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), Text, QMessageBox::Ok,
                    Parent);
    box.exec();
}

bool TQtDesktop::AskQuestion(QWidget* Parent, const QString& Text) {
    // No is the default button, so a stray Enter does not agree to anything.
    return QMessageBox::question(Parent, QApplication::applicationName(), Text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> TQtDesktop::SaveFileName(QWidget* Parent, const TFileDialog& Dialog) {
    return RunDialog(Parent, Dialog, QFileDialog::AcceptSave);
}

std::optional<QString> TQtDesktop::OpenFileName(QWidget* Parent, const TFileDialog& Dialog) {
    return RunDialog(Parent, Dialog, QFileDialog::AcceptOpen);
}

QSize TQtDesktop::ScreenSize() const {
    // Without a primary screen, 1920 by 1080 stands in, so the form can still fit its first bounds
    // to a size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(1920, 1080);
}

int TQtDesktop::DesktopHeight() const {
    // The height of the box around the screens: 1080 and 1440 side by side with level tops give
    // 1440, stacked they give 2520, and no screens give 0.
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all = all.united(screen->geometry());
    return all.height();
}

std::vector<std::filesystem::path> TQtDesktop::PictureFolders() const {
    const std::filesystem::path programFolder =
        QCoreApplication::applicationDirPath().toStdString();
    return {std::filesystem::path("."), programFolder, programFolder / ".." / "share" / "veltane"};
}

void TQtDesktop::Terminate() {
    QCoreApplication::quit();
}

std::filesystem::path TQtDesktop::DataFolder() const {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // With an empty path TMainForm::KeepGame does not start its timer.
    return folder.isEmpty() ? std::filesystem::path()
                            : std::filesystem::path(QFile::encodeName(folder).toStdString());
}

QString TQtDesktop::DocumentsFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::unique_ptr<QSettings> TQtDesktop::Settings() const {
    // Each call opens a new object that the caller owns; destroying it writes out pending changes.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Veltane"), QStringLiteral("Veltane"));
}

std::optional<TTermsPreset> TQtDesktop::AskTerms(QWidget* Parent, const TGameTerms& Terms,
                                                 std::int32_t& Level) {
    return RunTermsDialog(Parent, Terms, Level,
                          [this, Parent](const QString& Text) { ShowMessage(Parent, Text); });
}

std::optional<int> TQtDesktop::AskChoice(QWidget* Parent, const QString& Title,
                                         const QString& Label, const QStringList& Items,
                                         int Current) {
    bool ok = false;
    const QString chosen = QInputDialog::getItem(Parent, Title, Label, Items, Current, false, &ok);
    if (!ok)
        return std::nullopt;
    // The dialog returns the text, not its place: if Items holds equal texts, the index of the
    // first one comes back.
    const int index = static_cast<int>(Items.indexOf(chosen));
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}
