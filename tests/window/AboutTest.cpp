/*
 * Checks that the about text comes in two message boxes at a Desktop value of 850 and in one at
 * 851, and that its paragraphs hold no web or mail address.
 */
#include "WindowFixture.h"

#include "window/UAbout.h"

TEST_F(WindowTest, LowDesktopShowsAboutInTwoBoxes) {
    Desktop.Desktop = 850;
    Form->AboutButton->click();
    ASSERT_EQ(Desktop.Messages.size(), 2);
    EXPECT_TRUE(Desktop.Messages[0].endsWith("\r\r[Hit OK to read more.]"));
    EXPECT_TRUE(Desktop.Messages[0].startsWith(AboutParagraphs()[0]));
    EXPECT_TRUE(Desktop.Messages[1].startsWith("This is Version 3.0 beta 1."));
    // Four paragraphs and the prompt make four breaks; the other three paragraphs make two.
    EXPECT_EQ(Desktop.Messages[0].count("\r\r"), 4);
    EXPECT_EQ(Desktop.Messages[1].count("\r\r"), 2);
}

TEST_F(WindowTest, TallDesktopShowsAboutInOneBox) {
    Desktop.Desktop = 851;
    Form->AboutButton->click();
    ASSERT_EQ(Desktop.Messages.size(), 1);
    const QStringList paragraphs = Desktop.Messages[0].split("\r\r");
    // Stops the test here on a wrong count, before paragraphs are read by index.
    ASSERT_EQ(paragraphs.size(), 7);
    EXPECT_EQ(paragraphs, AboutParagraphs());
    EXPECT_FALSE(Desktop.Messages[0].endsWith("\r\r"));
    EXPECT_TRUE(paragraphs[1].startsWith("Otherwise, Veltane is a variable-size, "
                                         "variable-geometry virtual goban. It allows"));
    EXPECT_TRUE(paragraphs[4].startsWith("This is Version 3.0 beta 1. "));
}

TEST(About, OwnParagraphsNameNoAddress) {
    for (const QString& p : AboutParagraphs()) {
        EXPECT_FALSE(p.contains("http")) << p.toStdString();
        EXPECT_FALSE(p.contains("www")) << p.toStdString();
        EXPECT_FALSE(p.contains("@")) << p.toStdString();
    }
}
