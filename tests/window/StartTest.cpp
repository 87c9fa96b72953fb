#include "WindowFixture.h"

#include "flat/USquare.h"

TEST_F(WindowTest, StartsWithNineteenByNineteenNormalBoard) {
    ASSERT_TRUE(Board);
    auto* square = dynamic_cast<TSquare*>(Board.get());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Columns, 19);
    EXPECT_EQ(square->Rows, 19);
    EXPECT_EQ(Form->windowTitle(),
              QStringLiteral("Veltane: ") + QString::fromStdString(Board->Description));
    EXPECT_FALSE(PreviousBoard);
    EXPECT_EQ(Board->Position().ToMove, TStone::Black);
    EXPECT_EQ(Form->PlayerGroup->ItemIndex(), 0);
    EXPECT_EQ(Form->KindGroup->ItemIndex(), 0);
}
