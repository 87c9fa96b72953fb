#include "WindowFixture.h"

#include "flat/URect.h"

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

class RecordsTest : public WindowTest {
protected:
    QTemporaryDir Folder;
    QString File(const char* Name) const { return Folder.filePath(Name); }
    int At(int Column, int Row) const {
        return dynamic_cast<TRect&>(*Board).PointIndex(Column, Row);
    }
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
    ASSERT_EQ(Desktop.DialogKinds, std::vector<std::string>{"save"});
    const TFileDialog& asked = Desktop.DialogsShown[0];
    EXPECT_EQ(asked.Title, "Save board image as ...");
    EXPECT_EQ(asked.FileName, "SavedGame.sgf");
    EXPECT_EQ(asked.DefaultExtension, "sgf");
    EXPECT_EQ(asked.InitialDirectory, ".");
    EXPECT_TRUE(Desktop.Messages.isEmpty());
    EXPECT_NE(Contents(File("game.sgf")).find("Black[dd]"), std::string::npos);
    // The name chosen is the next default of both dialogs.
    EXPECT_EQ(Form->SaveDialog.FileName, File("game.sgf"));
    EXPECT_EQ(Form->LoadDialog.FileName, File("game.sgf"));
}

TEST_F(RecordsTest, CancelledSaveWritesNothing) {
    Desktop.FileAnswers.push_back(std::nullopt);
    Form->SaveButton->click();
    EXPECT_EQ(Form->SaveDialog.FileName, "SavedGame.sgf");
    EXPECT_TRUE(Desktop.Messages.isEmpty());
}

// Records name their shape, so the board shown is saved whatever the geometry choice says.
TEST_F(RecordsTest, SaveOfSwappedInSphereWritesASphereRecord) {
    ChooseKind(KindSphere);
    ChooseKind(KindNormal);
    Form->UndoButton->click(); // the sphere is Board again, Normal still selected
    Desktop.FileAnswers.push_back(File("sphere.sgf"));
    Form->SaveButton->click();
    EXPECT_TRUE(Desktop.Messages.isEmpty());
    EXPECT_NE(Contents(File("sphere.sgf")).find("VSHAPE[sphere]"), std::string::npos);
}

TEST_F(RecordsTest, LoadReplaysOnNewBoardAndRefreshesScoresAndPlayer) {
    {
        std::ofstream out(File("three.sgf").toStdString(), std::ios::binary);
        out << "(;SZ[19];B[dd];W[pp];B[dp])\r\n";
    }
    TBoard* before = Board.get();
    Desktop.FileAnswers.push_back(File("three.sgf"));
    Form->LoadButton->click();
    ASSERT_EQ(Desktop.DialogKinds, std::vector<std::string>{"open"});
    EXPECT_TRUE(Desktop.DialogsShown[0].Filter.contains("*.sgf"));
    EXPECT_TRUE(Desktop.Messages.isEmpty());
    EXPECT_EQ(PreviousBoard.get(), before);
    EXPECT_EQ(Board->Current, 3);
    EXPECT_EQ(Board->Position().Colours[static_cast<std::size_t>(At(16, 16))], TStone::White);
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 1);
    TColourCounts territory;
    Board->CountTerritory(territory);
    EXPECT_EQ(Form->BlackTerritoryLabel->text(), QString::number(territory[TStone::Black]));
    EXPECT_EQ(Form->LoadDialog.FileName, File("three.sgf"));
    EXPECT_EQ(Form->SaveDialog.FileName, File("three.sgf"));
}

TEST_F(RecordsTest, LoadOnNonRectangularGeometryChangesNothing) {
    ClickPoint(At(4, 4));
    ChooseKind(KindOctagon);
    TBoard* octagon = Board.get();
    TBoard* normal = PreviousBoard.get();
    Desktop.FileAnswers.push_back(File("any.sgf"));
    Form->LoadButton->click();
    ASSERT_EQ(Desktop.Messages.size(), 1);
    EXPECT_TRUE(Desktop.Messages[0].contains("rectangular"));
    EXPECT_TRUE(Desktop.DialogKinds.empty());
    EXPECT_EQ(Board.get(), octagon);
    EXPECT_EQ(PreviousBoard.get(), normal);
    EXPECT_EQ(PreviousBoard->Current, 1);
}

TEST_F(RecordsTest, LoadOfMissingFileShowsTheMessage) {
    Desktop.FileAnswers.push_back(File("nowhere.sgf"));
    Form->LoadButton->click();
    ASSERT_EQ(Desktop.Messages.size(), 1);
    EXPECT_FALSE(Desktop.Messages[0].isEmpty());
    EXPECT_EQ(Board->Current, 0);
}
