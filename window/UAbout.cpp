/*
 * Holds the About text as one list of seven paragraphs and cuts it into the message boxes to show.
 * AboutPages picks the cut by desktop height, and Join glues a run of paragraphs together with the
 * separator. The cut goes by index, so the order and number of the paragraphs matter to
 * AboutPages.
 */
#include "window/UAbout.h"

const QStringList& AboutParagraphs() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers. A paragraph added here is shown only if the counts in AboutPages grow
    // with it.
    static const QStringList paragraphs = {
        QStringLiteral("If you enjoy board games but do not know go yet, learn it first from "
                       "the beginners' pages that go associations keep on their web sites: "
                       "the rules take minutes, and then this program will make sense."),
        QStringLiteral("Otherwise, Veltane is a variable-size, variable-geometry virtual goban. ") +
            QStringLiteral("It allows two humans to play go using boards of non-standard shapes "
                           "and sizes. The main idea is to provide a virtual goban for those "
                           "board geometries which are inconvenient to implement in wood."),
        QStringLiteral(
            "Veltane can't play go. That is, it won't act an an opponent, choosing moves for "
            "itself. It knows the core rules, and will remove stones captured during play. It "
            "will also score the board (Japanese style), once a human removes dead groups for "
            "it (using the \"Kill\" setting)."),
        QStringLiteral(
            "Hopefully it's mostly self-explanatory. Click on the board to play or remove a "
            "stone. Shift-click suppresses the usual alternation of players. The load and save "
            "functions use SGF format, they only work on rectangular boards and are flaky even "
            "then. A mathematical encyclopaedia might help."),
        QStringLiteral("This is Version 3.0 beta 1. Its source code, without comments, is "
                       "available to anyone who asks. Earlier versions were published by a go "
                       "association."),
        QStringLiteral("Veltane was written by its author, who lets everyone use, copy and pass "
                       "it on free of charge, but not sell it. Questions, comments and "
                       "suggestions are welcome through the contact page of the author's web "
                       "site."),
        QStringLiteral("Thanks go to the friend who pointed out how well the "
                       "rhombicosidodecahedron (the \"sphere\" here) suits go; to a fellow "
                       "player and a go club for their comments; to the cat, for distraction; "
                       "and, last, to the legendary inventor of go."),
    };
    return paragraphs;
}

namespace {
// Separators go between paragraphs, not after the last: four paragraphs get three.
// QStringList::mid stops at the end of the list, so too large a Count gives fewer paragraphs and
// no error.
QString Join(qsizetype First, qsizetype Count) {
    return AboutParagraphs().mid(First, Count).join(AboutSeparator);
}
} // namespace

QStringList AboutPages(int DesktopHeight) {
    // A height of 850 still gives two boxes, 851 gives one. The runs 0 to 3 and 4 to 6 must meet
    // without a gap or overlap, and only the first box carries the line about reading on.
    if (DesktopHeight <= 850)
        return {Join(0, 4) + AboutSeparator + AboutContinuation, Join(4, 3)};
    return {Join(0, 7)};
}
