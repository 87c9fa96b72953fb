#pragma once
// A main window on a pretend desktop that records messages and answers file dialogs, with
// the pictures made by the build (or none, or others, as a test chooses).

#include "platform/Bitmaps.h"
#include "window/UGlobal.h"
#include "window/UMain.h"

#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

class TFakeDesktop : public TDesktop {
public:
    QStringList Messages;
    std::deque<std::optional<QString>> FileAnswers; // the next dialogs' answers, in order
    std::vector<TFileDialog> DialogsShown;
    std::vector<std::string> DialogKinds; // "save" or "open"
    QSize Screen{1920, 1080};
    int Desktop = 1080;
    std::vector<std::filesystem::path> Folders;
    int Terminations = 0;
    QString SettingsFile; // empty: the window remembers nothing, as in most tests

    QStringList Questions;
    std::deque<bool> QuestionAnswers; // the next questions' answers; No when none is left
    void ShowMessage(QWidget*, const QString& Text) override { Messages << Text; }
    bool AskQuestion(QWidget*, const QString& Text) override {
        Questions << Text;
        if (QuestionAnswers.empty())
            return false;
        const bool answer = QuestionAnswers.front();
        QuestionAnswers.pop_front();
        return answer;
    }
    std::optional<QString> SaveFileName(QWidget*, const TFileDialog& Dialog) override {
        return Answer(Dialog, "save");
    }
    std::optional<QString> OpenFileName(QWidget*, const TFileDialog& Dialog) override {
        return Answer(Dialog, "open");
    }
    QSize ScreenSize() const override { return Screen; }
    int DesktopHeight() const override { return Desktop; }
    std::vector<std::filesystem::path> PictureFolders() const override { return Folders; }
    void Terminate() override { ++Terminations; }
    std::filesystem::path Data; // none unless a test keeps games
    std::filesystem::path DataFolder() const override { return Data; }
    QString Documents; // none unless a test gives one
    QString DocumentsFolder() const override { return Documents; }
    std::deque<std::optional<TTermsPreset>> TermsAnswers; // the settings dialog's, in order
    std::vector<TGameTerms> TermsShown;
    std::vector<std::int32_t> LevelsShown;
    std::int32_t LevelAnswer = 0; // the level an agreed dialog gives; 0 keeps the one shown
    std::optional<TTermsPreset> AskTerms(QWidget*, const TGameTerms& Terms,
                                         std::int32_t& Level) override {
        TermsShown.push_back(Terms);
        LevelsShown.push_back(Level);
        if (TermsAnswers.empty())
            return std::nullopt;
        std::optional<TTermsPreset> answer = TermsAnswers.front();
        TermsAnswers.pop_front();
        if (answer && LevelAnswer > 0)
            Level = LevelAnswer;
        return answer;
    }
    std::unique_ptr<QSettings> Settings() const override {
        if (SettingsFile.isEmpty())
            return nullptr;
        return std::make_unique<QSettings>(SettingsFile, QSettings::IniFormat);
    }

private:
    std::optional<QString> Answer(const TFileDialog& Dialog, const char* Kind) {
        DialogsShown.push_back(Dialog);
        DialogKinds.emplace_back(Kind);
        if (FileAnswers.empty())
            return std::nullopt;
        std::optional<QString> answer;
        answer.swap(FileAnswers.front());
        FileAnswers.pop_front();
        return answer;
    }
};

// The board as its geometry's class when it was built as Kind; null otherwise.
template <class TShape> TShape* BuiltAs(TBoard* Board, TKind Kind) {
    TKind kind{};
    TBoardSize size;
    if (Board == nullptr || !Board->ShapeOf(kind, size) || kind != Kind)
        return nullptr;
    return static_cast<TShape*>(Board);
}

inline std::filesystem::path BuiltPictures() {
    return VELTANE_PICTURE_FOLDER;
}

// Every test starts with no pictures, as the program does; the boards go with the form.
inline void ForgetGlobals() {
    for (auto& picture : Bitmaps)
        picture.reset();
}

class WindowTest : public testing::Test {
protected:
    TFakeDesktop Desktop;
    std::unique_ptr<TMainForm> Form;

    // Override to change the desktop before the window is made.
    virtual void Prepare() { Desktop.Folders = {BuiltPictures()}; }

    void SetUp() override {
        ForgetGlobals();
        Prepare();
        Form = std::make_unique<TMainForm>(Desktop);
    }
    void TearDown() override {
        Form.reset();
        ForgetGlobals();
    }

    // Clicks the board image at the pixel of a point of the current board.
    void ClickPoint(int Point, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        const TBoardPoint& p = Form->Session.Board->Points[static_cast<std::size_t>(Point)];
        QTest::mouseClick(Form->boardImage, Qt::LeftButton, Modifiers,
                          QPoint(p.ScreenX, p.ScreenY));
    }
    // Replaces a field's text as a user would: select it all and type.
    static void TypeOver(QLineEdit* Edit, const QString& Text) {
        Edit->selectAll();
        QTest::keyClicks(Edit, Text);
    }
    // Gives the window below its menu bar this outer size, frame included, and lays it out:
    // that is the window the form's layout sees.
    void ResizeOuter(int Width, int Height) {
        Form->setWindowState(Qt::WindowNoState);
        const QSize frame = Form->frameGeometry().size() - Form->size();
        const int menu = Form->MenuHeight();
        Form->resize(Width - frame.width(), Height + menu - frame.height());
        ASSERT_EQ(Form->frameGeometry().size(), QSize(Width, Height + menu));
        Form->FormResize();
    }
    void ChooseKind(int Kind) { Form->KindGroup->Item(Kind)->click(); }
    bool Shown(QWidget* Control) const { return Control->isVisibleTo(Form.get()); }
};
