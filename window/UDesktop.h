#pragma once
// What the window asks of the desktop around it: message boxes, file dialogs, screen
// measures, the picture folders and the end of the program. Tests put their own in its place.

#include "game/UTermsPresets.h"

#include <QSettings>
#include <QSize>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

// A file dialog's settings; the name chosen last becomes the next default.
struct TFileDialog {
    QString Title;
    QString FileName;
    QString DefaultExtension;
    QString InitialDirectory;
    QString Filter; // empty: every file
};

class TDesktop {
public:
    virtual ~TDesktop() = default;
    // The standard modal message box with one OK button.
    virtual void ShowMessage(QWidget* Parent, const QString& Text) = 0;
    // The standard question with Yes and No; true for Yes.
    virtual bool AskQuestion(QWidget* Parent, const QString& Text) = 0;
    // The chosen name, or nothing when the user cancelled.
    virtual std::optional<QString> SaveFileName(QWidget* Parent, const TFileDialog& Dialog) = 0;
    // Only existing files can be chosen.
    virtual std::optional<QString> OpenFileName(QWidget* Parent, const TFileDialog& Dialog) = 0;
    // The primary screen's size.
    virtual QSize ScreenSize() const = 0;
    // The height of all monitors together.
    virtual int DesktopHeight() const = 0;
    // Where the pictures are looked for, in this order.
    virtual std::vector<std::filesystem::path> PictureFolders() const = 0;
    // Ends the message loop.
    virtual void Terminate() = 0;
    // Where the window keeps what it remembers between runs; none: it remembers nothing.
    virtual std::unique_ptr<QSettings> Settings() const { return nullptr; }
    // The user's data folder, where the game in progress is kept for the next start; none
    // (empty) unless the desktop has one.
    virtual std::filesystem::path DataFolder() const { return {}; }
    // The user's documents folder, where file dialogs start before a folder is used; empty
    // for none (the working folder).
    virtual QString DocumentsFolder() const { return {}; }
    // The settings dialog of the game's terms and the computer's level, showing Terms and
    // Level: the terms agreed (with a preset's own board) and Level the level chosen, or
    // nothing, Level unchanged, when the player cancelled.
    virtual std::optional<TTermsPreset> AskTerms(QWidget* Parent, const TGameTerms& Terms,
                                                 std::int32_t& Level) {
        (void)Parent;
        (void)Terms;
        (void)Level;
        return std::nullopt;
    }
};

// The real desktop, through Qt.
class TQtDesktop : public TDesktop {
public:
    void ShowMessage(QWidget* Parent, const QString& Text) override;
    bool AskQuestion(QWidget* Parent, const QString& Text) override;
    std::optional<QString> SaveFileName(QWidget* Parent, const TFileDialog& Dialog) override;
    std::optional<QString> OpenFileName(QWidget* Parent, const TFileDialog& Dialog) override;
    QSize ScreenSize() const override;
    int DesktopHeight() const override;
    // The working directory first, then beside the program, then the installed share folder.
    std::vector<std::filesystem::path> PictureFolders() const override;
    void Terminate() override;
    // The user's own settings of the program.
    std::unique_ptr<QSettings> Settings() const override;
    std::filesystem::path DataFolder() const override;
    QString DocumentsFolder() const override;
    std::optional<TTermsPreset> AskTerms(QWidget* Parent, const TGameTerms& Terms,
                                         std::int32_t& Level) override;
};
