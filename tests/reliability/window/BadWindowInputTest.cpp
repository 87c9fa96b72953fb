// Picture files that are damaged and size texts that are not numbers: the window goes on
// without the pictures, builds no board from a bad text, and keeps the game it has.
#include "reliability/window/QuietDesktop.h"
#include "support/Invariants.h"
#include "window/UMain.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A BMP of 24-bit pixels with the declared size given; the pixel data is that of a 2 x 2
// picture whose bottom-left pixel, the key colour of a stone, differs from the other three.
std::string Bmp(std::int32_t Width, std::int32_t Height,
                const std::string& Pixels = std::string(3, '\x40') + std::string(13, '\x80')) {
    // The header takes 14 + 40 = 54 bytes, and each row is padded to a multiple of 4: two 3-byte
    // pixels fill 8 bytes, so a 2 x 2 picture needs 16 and the whole file is 70. With a positive
    // height the rows run from the bottom up, which makes the first three bytes the bottom-left
    // pixel.
    std::string b = "BM";
    // Puts the low byte first whatever the machine's byte order. A negative height keeps its two's
    // complement bits, so -2 goes out as FE FF FF FF.
    const auto put32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b += static_cast<char>(v >> (8 * k));
    };
    const auto put16 = [&](std::uint16_t v) {
        b += static_cast<char>(v);
        b += static_cast<char>(v >> 8);
    };
    put32(static_cast<std::uint32_t>(54 + Pixels.size()));
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<std::uint32_t>(Width));
    put32(static_cast<std::uint32_t>(Height));
    put16(1);
    put16(24);
    put32(0);
    put32(static_cast<std::uint32_t>(Pixels.size()));
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    return b + Pixels;
}

void Write(const fs::path& File, const std::string& Bytes) {
    // The stream is a temporary, so the file is closed at the end of this statement, before a form
    // looks for it. Opening truncates, so a short case leaves nothing of a longer one.
    std::ofstream(File, std::ios::binary) << Bytes;
}
} // namespace

TEST(BadPictures, DamagedPicturesCountAsMissing) {
    const std::string good = Bmp(2, 2);
    enum TOutcome { Missing, Shown, EitherWay }; // EitherWay: Qt may read what is there
    // The cuts count from the 54-byte header: 58 leaves 4 of the 16 pixel bytes, and Bmp(2, -3)
    // declares three rows, 24 bytes, over the same 16. The one-colour 2 x 2 picture appears twice,
    // refused as a stone and shown as the board, so File alone decides there.
    const struct {
        std::string Name;
        std::string Bytes;
        TOutcome Outcome;
        const char* File = "black256.bmp";
    } cases[] = {
        {"whole", good, Shown},
        {"empty", "", Missing},
        {"not a BMP", "GIF89a this is not a bitmap at all", Missing},
        {"truncated header", good.substr(0, 20), Missing},
        {"truncated pixels", good.substr(0, 58), Missing},
        {"last byte cut off", good.substr(0, good.size() - 1), Missing},
        {"more bytes than the pixels", good + "trailing", Shown},
        {"rows from the top, whole", Bmp(2, -2), Shown},
        {"rows from the top, cut short", Bmp(2, -3), Missing},
        {"huge declared size", Bmp(1000000, 1000000), Missing},
        {"negative size", Bmp(-5, 0), EitherWay},
        {"a stone all of one colour", Bmp(2, 2, std::string(16, '\x40')), Missing},
        {"a 1 x 1 stone", Bmp(1, 1, std::string(4, '\x40')), Missing},
        {"a board of one colour", Bmp(2, 2, std::string(16, '\x40')), Shown, "board256.bmp"},
    };
    const fs::path folder =
        fs::temp_directory_path() / ("veltane-pictures-" + std::to_string(::getpid()));
    int tried = 0;
    for (const auto& c : cases) {
        fs::create_directories(folder);
        // Only the file under test gets the case's bytes; the other two are whole, so the outcome
        // hangs on that one picture.
        for (const char* name : {"board256.bmp", "black256.bmp", "white256.bmp"})
            Write(folder / name, name == std::string(c.File) ? c.Bytes : good);
        // Bitmaps outlives the form, so a picture left from the previous case could make a missing
        // one look loaded.
        ForgetGlobals();
        TQuietDesktop desktop;
        desktop.Folders = {folder};
        {
            TMainForm form(desktop);
            // isVisible is false for a child of a form not yet shown, so this comes before the
            // checks.
            form.show();
            if (c.Outcome != EitherWay) {
                EXPECT_EQ(form.BitmapCheck->isChecked(), c.Outcome == Shown) << c.Name;
                EXPECT_EQ(form.BitmapCheck->isVisible(), c.Outcome == Shown) << c.Name;
            }
            ASSERT_TRUE(form.Session.Board) << c.Name;
            const TBoardPoint& p = form.Session.Board->Points[60];
            form.boardImageMouseUp(p.ScreenX, p.ScreenY, false);
            EXPECT_EQ(form.Session.Board->Current, 1) << c.Name;
            EXPECT_EQ(CheckInvariants(*form.Session.Board), "") << c.Name;
        }
        ForgetGlobals();
        ++tried;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    std::cout << "damaged pictures tried: " << tried << "\n";
}

TEST(BadSizeTexts, FieldValueReadsOnlyPlainDigits) {
    // Zero stands for a refused text. The literal with the zero-width space is split in two
    // because a hex escape takes in every hex digit that follows and would swallow the 9.
    const struct {
        QString Text;
        std::int32_t Value;
    } cases[] = {
        {"", 0},
        {"19", 19},
        {"007", 7},
        {" 9", 0},
        {"9 ", 0},
        {"+9", 0},
        {"-9", 0},
        {"9\t", 0},
        {QString::fromUtf8("\xd9\xa3"), 0},     // an Arabic-Indic three
        {QString::fromUtf8("\xef\xbc\x95"), 0}, // a full-width five
        {QString::fromUtf8("1\xe2\x80\x8b"
                           "9"),
         0}, // a zero-width space between digits
        {"123456789012345678901234567890", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"0x10", 0},
        {"1e2", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldValue(c.Text), c.Value) << c.Text.toStdString();
}

TEST(BadSizeTexts, NoBoardFromABadTextAndTheGameStays) {
    const QString texts[] = {" 9",
                             "+9",
                             "-9",
                             QString::fromUtf8("\xd9\xa3"),
                             "123456789012345678901234567890",
                             "2147483648",
                             "1",
                             "101",
                             "",
                             "abc"};
    ForgetGlobals();
    TQuietDesktop desktop;
    TMainForm form(desktop);
    form.show();
    const auto playOne = [&] {
        const TBoardPoint& p = form.Session.Board->Points[40];
        form.boardImageMouseUp(p.ScreenX, p.ScreenY, false);
    };
    playOne();
    // Kept for comparing addresses only, never dereferenced. It is taken anew once a valid text
    // has replaced the board.
    const TBoard* played = form.Session.Board.get();
    int tried = 0;
    for (QLineEdit* edit : {form.WidthEdit, form.HeightEdit}) {
        for (const QString& text : texts) {
            edit->setText(text);
            EXPECT_EQ(form.Session.Board.get(), played) << text.toStdString();
            // A new board could land at the old address, so the move count is checked as well as
            // the pointer.
            EXPECT_EQ(form.Session.Board->Current, 1) << text.toStdString();
            EXPECT_EQ(CheckInvariants(*form.Session.Board), "");
            ++tried;
        }
        // A valid text builds a board again; a stone on it is the game the next texts keep.
        edit->setText("19");
        playOne();
        played = form.Session.Board.get();
    }
    EXPECT_EQ(desktop.MessageCount, 0);
    std::cout << "bad size texts tried: " << tried << "\n";
    form.ExitButton->click();
}

// The reading a person would give: only ASCII digits, then Qt's own number conversion of
// them, which must fit 32 bits.
static std::int32_t PlainFieldValue(const QString& Text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (!digits.match(Text).hasMatch())
        return 0;
    if (Text.isEmpty())
        return 0;
    bool ok = false;
    // Read in 64 bits, so 2147483648 arrives intact and fails the range test below instead of
    // wrapping to a negative number.
    const qulonglong value = Text.toULongLong(&ok);
    // A text of more digits than 64 bits hold: too large either way.
    if (!ok || value > 2147483647ULL)
        return 0;
    return static_cast<std::int32_t>(value);
}

TEST(BadSizeTexts, RandomTextsReadAsThePlainReadingSays) {
    std::mt19937 random(19);
    // The four digits come first, so that an index below 4 picks only digits. '/' and ':' sit just
    // before '0' and just after '9' in ASCII and would expose a range check that is one off.
    const char16_t alphabet[] = {u'0', u'1',      u'5',      u'9',      u' ',  u'+', u'-',
                                 u'a', u'\u0663', u'\uff15', u'\u200b', u'\t', u'/', u':'};
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = static_cast<int>(random() % 14);
        // About half the rounds use digits alone, since a long mixed text is hardly ever a number.
        // Lengths of 10 to 13 cross the 32-bit limit: 1999999999 fits, 5000000000 does not.
        const bool digitsOnly = random() % 2 == 0;
        for (int k = 0; k < length; ++k)
            text += QChar(digitsOnly ? alphabet[random() % 4] : alphabet[random() % 14]);
        ASSERT_EQ(FieldValue(text), PlainFieldValue(text)) << text.toStdString();
    }
}
