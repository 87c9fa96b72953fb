/*
 * Saves, loads and restores games through the window, using real files in a temporary folder.
 * Tests queue answers in Desktop before pressing a button, then read back the dialogs, questions
 * and messages it recorded, along with the file contents and the boards in Form->Session. Later
 * tests end a window and build another on the same Desktop to check what survives in the data
 * folder. The game is written there only after the current event ends, so those tests wait briefly
 * before they destroy the form or read the file.
 */
#include "WindowFixture.h"

#include "flat/URect.h"
#include "window/UMenu.h"
#include "window/UOpponent.h"

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

class RecordsTest : public WindowTest {
protected:
    // Each test gets its own fixture object and so its own folder, which is removed with it. Files
    // never carry over from one test to another.
    QTemporaryDir Folder;
    QString File(const char* Name) const { return Folder.filePath(Name); }
    // Only for rectangular boards, since the cast is unchecked. Tests on a sphere, octagon or edge
    // cube pass point numbers to ClickPoint directly.
    int At(int Column, int Row) const {
        return static_cast<TRect&>(*Form->Session.Board).PointIndex(Column, Row);
    }
    // Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a search
    // for a move in it fails the test instead of crashing it.
    static std::string Contents(const QString& Name) {
        std::ifstream in(Name.toStdString(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(RecordsTest, SaveAsksWithSaveDialogAndWritesTheGame) {
    ClickPoint(At(4, 4));
    Desktop.FileAnswers.push_back(File("game.sgf"));
    Form->SaveButton->click();
    // Must be an ASSERT, because the next line reads the first dialog and would run past the end
    // if none had been shown.
    ASSERT_EQ(Desktop.DialogKinds, std::vector<std::string>{"save"});
    const TFileDialog& asked = Desktop.DialogsShown[0];
    EXPECT_EQ(asked.Title, "Save board image as ...");
    EXPECT_EQ(asked.FileName, "SavedGame.sgf");
    EXPECT_EQ(asked.DefaultExtension, "sgf");
    EXPECT_EQ(asked.InitialDirectory, ".");
    EXPECT_TRUE(Desktop.Messages.isEmpty());
    // Coordinates are letters counted from a, so column 4, row 4 is written dd.
    EXPECT_NE(Contents(File("game.sgf")).find("Black[dd]"), std::string::npos);
    // The name chosen is the next default of both dialogs.
    EXPECT_EQ(Form->SaveDialog.FileName, File("game.sgf"));
    EXPECT_EQ(Form->LoadDialog.FileName, File("game.sgf"));
}

TEST_F(RecordsTest, CancelledSaveWritesNothing) {
    // An empty answer stands for the dialog being cancelled. The default name must then stay as it
    // was.
    Desktop.FileAnswers.push_back(std::nullopt);
    Form->SaveButton->click();
    EXPECT_EQ(Form->SaveDialog.FileName, "SavedGame.sgf");
    EXPECT_TRUE(Desktop.Messages.isEmpty());
}

// Records name their shape, so the board shown is saved whatever the geometry choice says.
TEST_F(RecordsTest, SaveOfSwappedInSphereWritesASphereRecord) {
    ChooseKind(KindSphere);
    ClickPoint(0); // a sphere with a stone is kept when the next board comes
    ChooseKind(KindNormal);
    // The Normal board is still at its first position, so Undo swaps in the previous board instead
    // of stepping back.
    Form->UndoButton->click(); // the sphere is Form->Session.Board again, Normal still selected
    Desktop.FileAnswers.push_back(File("sphere.sgf"));
    Form->SaveButton->click();
    EXPECT_TRUE(Desktop.Messages.isEmpty());
    EXPECT_NE(Contents(File("sphere.sgf")).find("VSHAPE[sphere]"), std::string::npos);
}

TEST_F(RecordsTest, LoadReplaysOnNewBoardAndRefreshesScoresAndPlayer) {
    {
        // The inner block closes the stream, so the record is completely on disk before the window
        // opens it.
        std::ofstream out(File("three.sgf").toStdString(), std::ios::binary);
        out << "(;SZ[19];B[dd];W[pp];B[dp])\r\n";
    }
    // A stone on the starting board lets the test see that loading keeps that board as the
    // previous one.
    ClickPoint(At(10, 10));
    TBoard* before = Form->Session.Board.get();
    Desktop.FileAnswers.push_back(File("three.sgf"));
    Form->LoadButton->click();
    ASSERT_EQ(Desktop.DialogKinds, std::vector<std::string>{"open"});
    EXPECT_TRUE(Desktop.DialogsShown[0].Filter.contains("*.sgf"));
    EXPECT_TRUE(Desktop.Messages.isEmpty());
    EXPECT_EQ(Form->Session.PreviousBoard.get(), before);
    EXPECT_EQ(Form->Session.Board->Current, 3);
    // The letter p is the sixteenth, so W[pp] lands on column 16, row 16.
    EXPECT_EQ(Form->Session.Board->Position().Colours[static_cast<std::size_t>(At(16, 16))], TStone::White);
    // Three moves starting with Black leave White to move, which is item 1.
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 1);
    TColourCounts territory;
    Form->Session.Board->CountTerritory(territory);
    EXPECT_EQ(Form->BlackTerritoryLabel->text(), QString::number(territory[TStone::Black]));
    EXPECT_EQ(Form->LoadDialog.FileName, File("three.sgf"));
    EXPECT_EQ(Form->SaveDialog.FileName, File("three.sgf"));
}

TEST_F(RecordsTest, ARecordWithoutItsShapeLoadsOnlyOnARectangularGeometry) {
    {
        // The temporary stream is destroyed, and so flushed and closed, at the end of this
        // statement.
        std::ofstream(File("plain.sgf").toStdString(), std::ios::binary) << "(;SZ[9];B[cc])";
    }
    // This stone and the one on the octagon give both boards something to lose. The refused load
    // must leave the current and the previous board exactly where they were.
    ClickPoint(At(4, 4));
    ChooseKind(KindOctagon);
    ClickPoint(0);
    TBoard* octagon = Form->Session.Board.get();
    TBoard* normal = Form->Session.PreviousBoard.get();
    Desktop.FileAnswers.push_back(File("plain.sgf"));
    Form->LoadButton->click();
    ASSERT_EQ(Desktop.Messages.size(), 1);
    EXPECT_TRUE(Desktop.Messages[0].contains("rectangular"));
    EXPECT_EQ(Form->Session.Board.get(), octagon);
    EXPECT_EQ(Form->Session.PreviousBoard.get(), normal);
    EXPECT_EQ(Form->Session.PreviousBoard->Current, 1);
}

TEST_F(RecordsTest, ARecordThatNamesItsShapeBuildsThatShapeAndTheFieldsFollow) {
    {
        // The shape text carries width 9 and cut 2, and both the fields and the board itself are
        // checked against these numbers.
        std::ofstream(File("octagon.sgf").toStdString(), std::ios::binary)
            << "(;SZ[9]VSHAPE[octagon:9:2];B[ee];W[ef])";
    }
    Desktop.FileAnswers.push_back(File("octagon.sgf"));
    Form->LoadButton->click();
    ASSERT_TRUE(Desktop.Messages.isEmpty()) << Desktop.Messages.join(" ").toStdString();
    EXPECT_EQ(Form->KindGroup->ItemIndex(), KindOctagon);
    EXPECT_EQ(Form->WidthEdit->text(), "9");
    EXPECT_EQ(Form->CutEdit->text(), "2");
    EXPECT_TRUE(Shown(Form->CutEdit));
    EXPECT_FALSE(Shown(Form->HeightEdit));
    // KindOfBoard fills both variables and returns whether it recognised the board, so they are
    // read only after the assertion.
    TKind kind{};
    TBoardSize size;
    ASSERT_TRUE(KindOfBoard(*Form->Session.Board, kind, size));
    EXPECT_EQ(kind, KindOctagon);
    EXPECT_EQ(size.Width, 9);
    EXPECT_EQ(size.Cut, 2);
    EXPECT_EQ(Form->Session.Board->Current, 2);
    EXPECT_EQ(Form->windowTitle(),
              QStringLiteral("Veltane: ") + QString::fromUtf8(Form->Session.Board->Description));
    // The board is the geometry chosen: a change of a field rebuilds an octagon.
    TypeOver(Form->WidthEdit, "11");
    ASSERT_TRUE(KindOfBoard(*Form->Session.Board, kind, size));
    EXPECT_EQ(kind, KindOctagon);
    EXPECT_EQ(size.Width, 11);
}

TEST_F(RecordsTest, LoadOfMissingFileShowsTheMessage) {
    Desktop.FileAnswers.push_back(File("nowhere.sgf"));
    Form->LoadButton->click();
    ASSERT_EQ(Desktop.Messages.size(), 1);
    EXPECT_FALSE(Desktop.Messages[0].isEmpty());
    EXPECT_EQ(Form->Session.Board->Current, 0);
}

TEST_F(RecordsTest, SaveOverAnotherFileAsksFirstButNotOverItsOwn) {
    {
        std::ofstream(File("other.sgf").toStdString(), std::ios::binary) << "someone's game";
    }
    // The first answer below is No, so this game does not yet own other.sgf. After the Yes, the
    // file counts as its own and later saves over it go through unasked.
    ClickPoint(At(4, 4));
    // No: the other file stays as it was.
    Desktop.FileAnswers.push_back(File("other.sgf"));
    Desktop.QuestionAnswers.push_back(false);
    Form->SaveButton->click();
    ASSERT_EQ(Desktop.Questions.size(), 1);
    EXPECT_TRUE(Desktop.Questions[0].contains("other.sgf"));
    EXPECT_EQ(Contents(File("other.sgf")), "someone's game");
    // Yes: replaced.
    Desktop.FileAnswers.push_back(File("other.sgf"));
    Desktop.QuestionAnswers.push_back(true);
    Form->SaveButton->click();
    EXPECT_EQ(Desktop.Questions.size(), 2);
    EXPECT_NE(Contents(File("other.sgf")).find("Black[dd]"), std::string::npos);
    // Now it is this game's own file: saved again without a question.
    ClickPoint(At(5, 5));
    // No question answer is queued here. The count staying at 2 shows that nothing was asked.
    Desktop.FileAnswers.push_back(File("other.sgf"));
    Form->SaveButton->click();
    EXPECT_EQ(Desktop.Questions.size(), 2);
    // Black played the first stone, so the second click is White's, and e is the fifth letter.
    EXPECT_NE(Contents(File("other.sgf")).find("White[ee]"), std::string::npos);
    // A new file asks nothing either.
    Desktop.FileAnswers.push_back(File("new.sgf"));
    Form->SaveButton->click();
    EXPECT_EQ(Desktop.Questions.size(), 2);
    EXPECT_TRUE(QFile::exists(File("new.sgf")));
    EXPECT_TRUE(Desktop.Messages.isEmpty());
}

TEST_F(RecordsTest, SaveOverTheFileTheGameCameFromAsksNothing) {
    {
        std::ofstream(File("loaded.sgf").toStdString(), std::ios::binary) << "(;SZ[9];B[cc])";
    }
    Desktop.FileAnswers.push_back(File("loaded.sgf"));
    Form->LoadButton->click();
    // The loaded record holds one black move, so this click plays White, which is what the saved
    // text is searched for.
    ClickPoint(At(5, 5));
    Desktop.FileAnswers.push_back(File("loaded.sgf"));
    Form->SaveButton->click();
    EXPECT_TRUE(Desktop.Questions.isEmpty());
    EXPECT_NE(Contents(File("loaded.sgf")).find("White[ee]"), std::string::npos);
}

TEST_F(RecordsTest, AGameCutOffAnyHowComesBackAtTheNextStart) {
    Desktop.Data = std::filesystem::path(Folder.filePath("data").toStdString());
    // The window is built again so that it starts with the data folder just set.
    Form = std::make_unique<TMainForm>(Desktop);
    ChooseKind(KindEdgeCube);
    for (int p : {0, 5, 9})
        ClickPoint(p);
    // Three moves and one undo leave Current at 2 and RedoLimit at 3. Both must come back, so the
    // kept game has to include the undone move as well as the place in the history.
    Form->UndoButton->click();
    QTest::qWait(20); // the write waits for the event to end
    // The program ends without Exit, as when it is killed: the form is gone, nothing saved.
    const std::vector<TStone> stones(Form->Session.Board->Position().Colours.begin(),
                                     Form->Session.Board->Position().Colours.end());
    // The old window has to go first. Assigning a new one directly would construct it while the
    // old one was still alive.
    Form.reset();
    Form = std::make_unique<TMainForm>(Desktop);
    Form->RestoreLastGame();
    EXPECT_TRUE(Desktop.Messages.isEmpty()) << Desktop.Messages.join(" ").toStdString();
    EXPECT_EQ(Form->KindGroup->ItemIndex(), KindEdgeCube);
    EXPECT_EQ(Form->SizeEdit->text(), "6");
    ASSERT_EQ(Form->Session.Board->Current, 2);
    EXPECT_EQ(Form->Session.Board->RedoLimit, 3);
    EXPECT_EQ(std::vector<TStone>(Form->Session.Board->Position().Colours.begin(),
                                  Form->Session.Board->Position().Colours.end()),
              stones);
    EXPECT_EQ(Form->windowTitle(),
              QStringLiteral("Veltane: ") + QString::fromUtf8(Form->Session.Board->Description));
    // Undo at its first position reaches nothing: the empty start board was let go.
    Form->Session.First();
    // With a previous board present, Undo at the first position would swap to it and the kind
    // would no longer be an edge cube.
    Form->UndoButton->click();
    TKind kind{};
    TBoardSize size;
    ASSERT_TRUE(KindOfBoard(*Form->Session.Board, kind, size));
    EXPECT_EQ(kind, KindEdgeCube);
}

TEST_F(RecordsTest, TheComputersChoiceAndTimeComeBackWithTheKeptGame) {
    Desktop.Data = std::filesystem::path(Folder.filePath("data").toStdString());
    Desktop.SettingsFile = File("settings.ini");
    Form = std::make_unique<TMainForm>(Desktop);
    TOpponent* computer = Form->Opponent.get();
    computer->TimeChoice->setCurrentIndex(3); // 30 seconds: no answer comes before the end
    computer->OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::White));
    // Black's move hands the turn to the computer, which starts thinking at once.
    ClickPoint(At(5, 5));
    ASSERT_TRUE(computer->Thinking());
    QTest::qWait(20); // the write waits for the event to end
    Form.reset(); // killed while the computer thinks
    Form = std::make_unique<TMainForm>(Desktop);
    // The earlier pointer died with its form, so the opponent must be fetched again from the new
    // one.
    computer = Form->Opponent.get();
    EXPECT_EQ(computer->Plays(), TComputerPlays::Nobody); // nothing before the game is back
    Form->RestoreLastGame();
    ASSERT_EQ(Form->Session.Board->Current, 1);
    EXPECT_EQ(computer->Plays(), TComputerPlays::White);
    EXPECT_EQ(computer->TimeChoice->currentIndex(), 3);
    EXPECT_TRUE(Form->Menu->ComputerActions[static_cast<std::size_t>(TComputerPlays::White)]
                    ->isChecked());
    EXPECT_TRUE(computer->Thinking()); // White to move: the computer carries on
    // A game kept without the computer brings it back as Nobody.
    computer->OpponentChoice->setCurrentIndex(static_cast<int>(TComputerPlays::Nobody));
    // Gives the changed choice time to reach the kept game before the window goes.
    QTest::qWait(20);
    Form.reset();
    Form = std::make_unique<TMainForm>(Desktop);
    Form->RestoreLastGame();
    EXPECT_EQ(Form->Opponent->Plays(), TComputerPlays::Nobody);
    EXPECT_EQ(Form->Opponent->TimeChoice->currentIndex(), 3);
    // Still one move: the computer was stopped both times before it could answer.
    EXPECT_EQ(Form->Session.Board->Current, 1);
}

// A window started as the command line starts it, on a data folder that keeps a game.
class KeptGameTest : public RecordsTest {
protected:
    std::filesystem::path Data() const { return std::filesystem::path(File("data").toStdString()); }
    std::filesystem::path Kept() const { return Data() / "last-game.sgf"; }
    // A game of two moves kept at the last end of the program.
    void KeepAGame() {
        // Data is set before the window is built and stays set for the windows that follow. A
        // failed assertion in this helper ends only the helper, not the test that called it.
        Desktop.Data = Data();
        Form = std::make_unique<TMainForm>(Desktop);
        ClickPoint(At(3, 3));
        ClickPoint(At(4, 4));
        QTest::qWait(20);
        Form.reset();
        Kept0 = Contents(QString::fromStdString(Kept().string()));
        ASSERT_NE(Kept0.find("Black[cc]"), std::string::npos);
    }
    // Restore false with no file matches a start with --new. The parameter File hides the
    // fixture's File method inside this body. Callers that restart a window reset Form first,
    // because the assignment builds the new window before it destroys the old one.
    void Start(bool Restore, const std::optional<std::filesystem::path>& File) {
        Form = std::make_unique<TMainForm>(Desktop);
        Form->OpenAtStart(Restore, File);
        QTest::qWait(20); // any write would come once the event is done
    }
    // Reads the disk afresh on every call, to be compared with the earlier copy in Kept0.
    std::string KeptNow() const { return Contents(QString::fromStdString(Kept().string())); }
    // The files set aside beside the kept game.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Data())) {
            const std::string name = entry.path().filename().string();
            // The hyphen after last-game keeps last-game.sgf itself out of the list. Directory
            // order is unspecified, so callers should not rely on the order of the names.
            if (name.starts_with("last-game-") && name.ends_with(".sgf"))
                names.push_back(name);
        }
        return names;
    }
    // Bytes of the kept game as KeepAGame left them. Later checks compare against this copy to see
    // whether the file was replaced or moved aside intact.
    std::string Kept0;
};

TEST_F(KeptGameTest, NeitherNewNorAFileReplacesTheKeptGameBeforeThePlayerChangesIt) {
    std::ofstream(File("other.sgf").toStdString(), std::ios::binary) << "(;SZ[9];B[ee];W[gg])";
    struct Case {
        const char* Name;
        bool Restore;
        bool OpenFile;
        bool KeptGameOnBoard; // after the start, Undo included
    };
    const Case cases[] = {{"--new", false, false, false},
                          {"a file", true, true, true},
                          {"--new and a file", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the files set aside by the previous case, which would otherwise spoil the count
        // of one below.
        std::filesystem::remove_all(Data());
        KeepAGame();
        const std::optional<std::filesystem::path> file =
            c.OpenFile ? std::optional(std::filesystem::path(File("other.sgf").toStdString()))
                       : std::nullopt;
        Start(c.Restore, file);
        // Starting alone, with or without a file, must leave the kept game byte for byte the same.
        EXPECT_EQ(KeptNow(), Kept0);
        if (c.OpenFile) {
            EXPECT_EQ(Form->Session.Board->RedoLimit, 2);
        }
        // Offered back: by Undo in this window, and at the next start when nothing changed.
        Form->UndoButton->click();
        // The opened file has two moves, so two presses reach its first position and the third
        // crosses to the kept game, if there is a board behind it.
        Form->UndoButton->click();
        Form->UndoButton->click();
        // RedoLimit is tested first so that History[2] is read only when it exists. With --new
        // alone the board has no moves. The opened file also has two moves, so the white stone at
        // column 4, row 4 tells the kept game from it.
        const bool back = Form->Session.Board->RedoLimit == 2 &&
                          Form->Session.Board->History[2]->Colours[static_cast<std::size_t>(At(4, 4))] ==
                              TStone::White;
        EXPECT_EQ(back, c.KeptGameOnBoard);
        Form->Session.Last();
        Form.reset();
        Start(true, std::nullopt);
        ASSERT_EQ(Form->Session.Board->RedoLimit, 2);
        Form.reset();
        // A change of the player's replaces it, and the game before is set aside with its date.
        Start(c.Restore, file);
        // The first real move in this window is what should trigger the replacement.
        ClickPoint(At(1, 1));
        QTest::qWait(20);
        EXPECT_NE(KeptNow(), Kept0);
        const std::vector<std::string> aside = SetAside();
        // Stops the test before aside[0] is read from an empty list.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Contents(QString::fromStdString((Data() / aside[0]).string())), Kept0);
        Form.reset();
    }
}

TEST_F(KeptGameTest, AKeptGameThatCannotBeReadIsSetAsideAndTheWindowStarts) {
    std::filesystem::create_directories(Data());
    Desktop.Data = Data();
    // Rectangles far off the board, once enough to exhaust memory at every start.
    std::string text = "(;SZ[19];AB";
    // Each rectangle adds 7 bytes to the opening 11, so the loop ends after 9999 of them, at 70004
    // bytes.
    while (text.size() < 70000)
        text += "[\x01\x01:\xff\xff]";
    std::ofstream(Kept(), std::ios::binary) << text << ")";
    Start(true, std::nullopt);
    ASSERT_EQ(Desktop.Messages.size(), 1);
    EXPECT_TRUE(Desktop.Messages[0].contains("set aside")) << Desktop.Messages[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(Kept()));
    ASSERT_TRUE(Form->Session.Board);
    // The window falls back to an ordinary empty board of 19 by 19 points.
    EXPECT_EQ(Form->Session.Board->PointCount, 361);
    ClickPoint(At(3, 3));
    QTest::qWait(20);
    // With the unreadable file out of the way, the new game is kept under the usual name.
    EXPECT_NE(KeptNow().find("Black[cc]"), std::string::npos);
}

TEST_F(KeptGameTest, AFileNameThatIsNotUtf8Opens) {
    // The byte \xe9 followed by a full stop is not valid UTF-8. The name is built as raw bytes,
    // since passing it through QString could change it.
    const std::string name = File("caf").toStdString() + "\xe9.sgf";
    std::ofstream(name, std::ios::binary) << "(;SZ[9];B[ee])";
    std::string program = "veltane", option = "--new", argument = name;
    // The strings supply writable char pointers as main receives them. No null pointer ends this
    // array, so only the count of 3 bounds it.
    char* argv[] = {program.data(), option.data(), argument.data()};
    const std::filesystem::path file = CommandLineFile(3, argv);
    EXPECT_EQ(file.string(), name);
    Start(false, file);
    EXPECT_TRUE(Desktop.Messages.isEmpty()) << Desktop.Messages.join(" ").toStdString();
    EXPECT_EQ(Form->Session.Board->RedoLimit, 1);
    // Saved back under its own name, as the dialog spells it.
    Desktop.FileAnswers.push_back(QFile::decodeName(QByteArray::fromStdString(name)));
    Desktop.QuestionAnswers.push_back(true);
    ClickPoint(At(3, 3));
    Form->SaveButton->click();
    EXPECT_NE(Contents(QString::fromStdString(name)).find("White[cc]"), std::string::npos);
}

TEST_F(RecordsTest, FileDialogsOfferGameRecordsFirstInTheDocumentsThenTheLastFolder) {
    Desktop.Documents = File("documents");
    Form = std::make_unique<TMainForm>(Desktop);
    // The folder must exist before the save, or there would be nowhere to write the file.
    QDir().mkpath(File("elsewhere"));
    Desktop.FileAnswers.push_back(Folder.filePath("elsewhere/one.sgf"));
    Form->SaveButton->click();
    // Only the first save has an answer queued. The later presses matter just for the folder and
    // filter their dialogs open with.
    Form->LoadButton->click();
    Form->SaveButton->click();
    ASSERT_EQ(Desktop.DialogsShown.size(), 3u);
    for (const TFileDialog& dialog : Desktop.DialogsShown) {
        EXPECT_TRUE(dialog.Filter.startsWith("Go game records (*.sgf)")) << dialog.Filter.toStdString();
        EXPECT_TRUE(dialog.Filter.contains("All Files (*)"));
    }
    EXPECT_EQ(Desktop.DialogsShown[0].InitialDirectory, File("documents"));
    // The folder chosen in the save dialog carries over to the load dialog as well as to the next
    // save.
    EXPECT_EQ(Desktop.DialogsShown[1].InitialDirectory, File("elsewhere"));
    EXPECT_EQ(Desktop.DialogsShown[2].InitialDirectory, File("elsewhere"));
}
