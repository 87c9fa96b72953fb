/*
 * Draws search candidates, an expected line and a suggested move with a QPainter, and answers
 * which candidate lies under a pixel. The functions keep no state between calls: each works from
 * the board and list it is handed, so marks and hit test agree only while both get the same list
 * and the same drawn board. A candidate's index is its rank, and that index is what the hit test
 * returns. The box functions give the area to repaint for what the paint functions cover.
 */
#include "window/UCandidates.h"

#include "window/UOverlay.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {
// Guards the indexing into Points; passes and stale indices fail here and are skipped by the
// callers.
bool OnBoard(const TBoard& Board, std::int32_t P) {
    return P >= 0 && P < Board.PointCount;
}

// The half pixel moves from the pixel's corner to its middle, so antialiased discs sit evenly. P
// must already have passed OnBoard.
QPointF Centre(const TBoard& Board, std::int32_t P) {
    const TBoardPoint& p = Board.Points[static_cast<std::size_t>(P)];
    return {p.ScreenX + 0.5, p.ScreenY + 0.5};
}

QFont MarkFont(double Pixels, bool Bold) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Qt takes only pixel sizes above zero, so tiny boards get 1.
    font.setPixelSize(std::max(static_cast<int>(std::lround(Pixels)), 1));
    font.setBold(Bold);
    return font;
}

QString Percent(double Fraction) {
    return QString::number(std::clamp(static_cast<int>(std::lround(100 * Fraction)), 0, 100));
}

// From green for a move the search spends much on to yellow for one it barely tries.
QColor ShareColour(double Share) {
    // The scale is full at a share of 0.4: 0.2 gives s = 0.5 and hue 90, while 0.4 and 0.9 both
    // give hue 120.
    const double s = std::clamp(Share * 2.5, 0.0, 1.0);
    return QColor::fromHsvF(static_cast<float>((60 + 60 * s) / 360), 0.75f, 0.95f, 0.85f);
}

// Below this the two figures do not fit in a mark: the win rate alone is shown.
constexpr int TwoLineRadius = 11;
} // namespace

QRect CandidateBox(const TBoard& Board, std::int32_t P) {
    return StoneBox(Board, P).adjusted(-2, -2, 2, 2);
}

void PaintCandidates(QPainter& Painter, const TBoard& Board,
                     const std::vector<TCandidateMark>& Candidates,
                     const std::vector<std::int32_t>& Covered) {
    // Slightly under a stone's radius, leaving room for the ring's outer half: a stone of 20 gives
    // 18.4, a pen of about 2.9 and an outer edge near 19.9.
    const double radius = StoneRadius(Board) * 0.92;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    // The best last, so that it stays on top where marks touch.
    for (std::size_t k = Candidates.size(); k-- > 0;) {
        const TCandidateMark& c = Candidates[k];
        if (!OnBoard(Board, c.Point) ||
            std::find(Covered.begin(), Covered.end(), c.Point) != Covered.end())
            continue;
        const QPointF at = Centre(Board, c.Point);
        // Rank comes from the list's order, not from the figures. If the first candidate is
        // covered or a pass, no mark gets the ring.
        const bool best = k == 0;
        Painter.setPen(best ? QPen(QColor(20, 90, 220), std::max(2.0, radius * 0.16))
                            : QPen(QColor(0, 0, 0, 110), 1));
        Painter.setBrush(best ? QColor(90, 180, 255, 225) : ShareColour(c.Share));
        Painter.drawEllipse(at, radius, radius);
        Painter.setPen(Qt::black);
        const QString rate = Percent(c.WinRate);
        if (radius < TwoLineRadius) {
            Painter.setFont(MarkFont(radius * 1.1, best));
            Painter.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius),
                             Qt::AlignCenter, rate);
            continue;
        }
        Painter.setFont(MarkFont(radius * 0.78, true));
        Painter.drawText(QRectF(at.x() - radius, at.y() - radius * 0.95, 2 * radius, radius),
                         Qt::AlignHCenter | Qt::AlignBottom, rate);
        Painter.setFont(MarkFont(radius * 0.56, false));
        Painter.drawText(QRectF(at.x() - radius, at.y() + radius * 0.02, 2 * radius, radius * 0.8),
                         Qt::AlignHCenter | Qt::AlignTop, Percent(c.Share) + QStringLiteral("%"));
    }
    Painter.restore();
}

void PaintLine(QPainter& Painter, const TBoard& Board, const std::vector<std::int32_t>& Line,
               TStone First) {
    const double radius = StoneRadius(Board);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    TStone colour = First;
    // The colour changes in the loop header so that a skipped pass still takes its turn: Black,
    // pass, Black shows stones 1 and 3, both black.
    for (std::size_t k = 0; k < Line.size(); ++k, colour = Opponent(colour)) {
        const std::int32_t p = Line[k];
        if (!OnBoard(Board, p))
            continue;
        const QPointF at = Centre(Board, p);
        const bool black = colour == TStone::Black;
        Painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
        Painter.setBrush(black ? QColor(0, 0, 0, 165) : QColor(255, 255, 255, 190));
        Painter.drawEllipse(at, radius, radius);
        Painter.setPen(black ? Qt::white : Qt::black);
        const QString number = QString::number(k + 1);
        Painter.setFont(MarkFont(radius * (number.size() > 1 ? 0.85 : 1.0), true));
        Painter.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius),
                         Qt::AlignCenter, number);
    }
    Painter.restore();
}

QRect LineBox(const TBoard& Board, const std::vector<std::int32_t>& Line) {
    // Starts as a null rectangle, which adds nothing to a union; an empty line or one of passes
    // alone returns it unchanged.
    QRect box;
    for (const std::int32_t p : Line)
        if (OnBoard(Board, p))
            box |= StoneBox(Board, p);
    return box;
}

int CandidateAt(const TBoard& Board, const std::vector<TCandidateMark>& Candidates, int X, int Y) {
    const double reach = StoneRadius(Board) + 1.0;
    int found = -1;
    // Distances stay squared, which avoids a root. Starting at the reach itself rejects pixels
    // outside all marks, and the edge still counts.
    double nearest = reach * reach;
    for (std::size_t k = 0; k < Candidates.size(); ++k) {
        if (!OnBoard(Board, Candidates[k].Point))
            continue;
        const TBoardPoint& p = Board.Points[static_cast<std::size_t>(Candidates[k].Point)];
        const double dx = X - p.ScreenX, dy = Y - p.ScreenY;
        const double d = dx * dx + dy * dy;
        if (d <= nearest) {
            nearest = d;
            found = static_cast<int>(k);
        }
    }
    return found;
}

void PaintSuggestion(QPainter& Painter, const TBoard& Board, std::int32_t P) {
    if (!OnBoard(Board, P))
        return;
    const double radius = StoneRadius(Board) * 0.9;
    const QPointF at = Centre(Board, P);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(QPen(QColor(200, 30, 160), std::max(2.0, radius * 0.22)));
    Painter.setBrush(QColor(255, 120, 220, 120));
    Painter.drawEllipse(at, radius, radius);
    Painter.setPen(QColor(120, 0, 90));
    Painter.setFont(MarkFont(radius * 1.2, true));
    Painter.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius),
                     Qt::AlignCenter, QStringLiteral("?"));
    Painter.restore();
}

QString CandidateText(const TCandidateMark& Candidate, TStone ToMove) {
    // The win rate is used as given, for the side to move, without the clamping Percent does. Any
    // ToMove other than White reads as Black.
    return QStringLiteral("%1 % for %2, %3 % of %4 visits")
        .arg(100 * Candidate.WinRate, 0, 'f', 1)
        .arg(ToMove == TStone::White ? QStringLiteral("White") : QStringLiteral("Black"))
        .arg(std::lround(100 * Candidate.Share))
        .arg(Candidate.Visits);
}
