/*
 * Copies the window's geometry, the check marks of menu actions and two folders between QSettings
 * and the live form, reached through TFormLink. RestoreSettings and StoreSettings mirror each
 * other over one set of keys, so a new setting needs its key, a restoring line and a storing line.
 * Both dereference the menu and the file dialogs in Parts(), so those must exist before either is
 * called.
 */
#include "window/USettings.h"

#include "window/UBoardInput.h"
#include "window/UDesktop.h"
#include "window/UFormLink.h"
#include "window/UMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

namespace {
const QString GeometryKey = QStringLiteral("window/geometry");
const QString BitmapsKey = QStringLiteral("display/bitmaps");
const QString NumbersKey = QStringLiteral("display/numbers");
const QString OneColourKey = QStringLiteral("display/oneColour");
const QString LastMoveKey = QStringLiteral("view/lastMove");
const QString NextStoneKey = QStringLiteral("view/nextStone");
const QString CoordinatesKey = QStringLiteral("view/coordinates");
const QString PonderKey = QStringLiteral("computer/ponder");
const QString GameFolderKey = QStringLiteral("files/gameFolder");
const QString PictureFolderKey = QStringLiteral("files/pictureFolder");

// Leaves the action as it stands when nothing was saved or the action is disabled. setChecked
// emits toggled when the state changes, so handlers connected to that signal run during the
// restore.
void Restore(QSettings& Settings, const QString& Key, QAction* Action) {
    if (Settings.contains(Key) && Action->isEnabled())
        Action->setChecked(Settings.value(Key).toBool());
}
} // namespace

void RestoreSettings(TFormLink& Form, QSettings& Settings) {
    if (const QByteArray place = Settings.value(GeometryKey).toByteArray(); !place.isEmpty())
        Form.Window().restoreGeometry(place);
    TMainMenu& menu = *Form.Parts().Menu;
    // Bitmaps only while the pictures are there: without them the item is off.
    Restore(Settings, BitmapsKey, menu.BitmapsAction);
    Restore(Settings, NumbersKey, menu.NumbersAction);
    Restore(Settings, OneColourKey, menu.OneColourAction);
    Restore(Settings, LastMoveKey, menu.LastMoveAction);
    Restore(Settings, NextStoneKey, menu.NextStoneAction);
    Restore(Settings, CoordinatesKey, menu.CoordinatesAction);
    Restore(Settings, PonderKey, menu.PonderAction);
    // A folder that has since gone fails isDir, and both dialogs then keep the directory they had.
    const QString folder = Settings.value(GameFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        Form.Parts().SaveDialog->InitialDirectory = Form.Parts().LoadDialog->InitialDirectory =
            folder;
    menu.PictureFolder = Settings.value(PictureFolderKey).toString();
}

void StoreSettings(TFormLink& Form, QSettings& Settings) {
    Settings.setValue(GeometryKey, Form.Window().saveGeometry());
    TMainMenu& menu = *Form.Parts().Menu;
    // While the item is off, Restore skips the saved choice, so its state need not be the user's.
    // Storing it could turn a saved true into false after one run without pictures.
    if (menu.BitmapsAction->isEnabled())
        Settings.setValue(BitmapsKey, menu.BitmapsAction->isChecked());
    Settings.setValue(NumbersKey, menu.NumbersAction->isChecked());
    Settings.setValue(OneColourKey, menu.OneColourAction->isChecked());
    Settings.setValue(LastMoveKey, menu.LastMoveAction->isChecked());
    Settings.setValue(NextStoneKey, menu.NextStoneAction->isChecked());
    Settings.setValue(CoordinatesKey, menu.CoordinatesAction->isChecked());
    Settings.setValue(PonderKey, menu.PonderAction->isChecked());
    // A name the user chose is a whole path; the default name alone says nothing.
    for (const QString& name :
         {Form.Parts().SaveDialog->FileName, Form.Parts().LoadDialog->FileName}) {
        if (QFileInfo(name).isAbsolute()) {
            // The save dialog is looked at first and the loop stops there, so its folder wins when
            // both names are absolute: /games/one gives /games.
            Settings.setValue(GameFolderKey, QFileInfo(name).absolutePath());
            break;
        }
    }
    if (!menu.PictureFolder.isEmpty())
        Settings.setValue(PictureFolderKey, menu.PictureFolder);
    Settings.sync();
}
