/*
 * Draws a game's win rate and score lead as curves over its positions, and turns mouse presses and
 * drags into requests for a position. The setters store the figures, the current position and the
 * mistakes, and skip the repaint when given what they already hold; paintEvent draws from that
 * state. ColumnOf and PositionAt map in opposite directions over the same Plot rectangle, so
 * painting and clicking agree. A click does not move the marker itself: it calls Choose, and the
 * marker moves when SetCurrent is called.
 */
#include "window/UWinGraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TWinGraph::TWinGraph(QWidget* Parent) : QWidget(Parent) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Black's chance to win at each position, and the lead in points "
                              "(orange); click or drag to go to a position"));
}

// The current position may lie beyond the figures, so the axis covers both: 10 figures with At at
// 14 make 15 positions.
int TWinGraph::Positions() const {
    return std::max(static_cast<int>(Shown.size()), At + 1);
}

QRectF TWinGraph::Plot() const {
    return QRectF(rect()).adjusted(4, 4, -4, -4);
}

double TWinGraph::ColumnOf(int Position) const {
    const QRectF plot = Plot();
    // At least 1, so a single position does not divide by zero and lands on the left edge.
    const int last = std::max(Positions() - 1, 1);
    return plot.left() + plot.width() * Position / last;
}

int TWinGraph::PositionAt(int X) const {
    const QRectF plot = Plot();
    const int last = std::max(Positions() - 1, 0);
    if (last == 0 || plot.width() <= 0)
        return 0;
    // With a plot 400 wide starting at 4 and last = 200, X = 104 gives 100 / 400 * 200, position
    // 50. Drags past either edge are clamped to the first or last position.
    const double column = (X - plot.left()) / plot.width() * last;
    return std::clamp(static_cast<int>(std::lround(column)), 0, last);
}

void TWinGraph::SetFigures(std::vector<TGraphFigure> Figures) {
    const auto same = [](const TGraphFigure& A, const TGraphFigure& B) {
        // NaN differs from itself, so a plain comparison would see a change at positions without
        // figures and repaint each time.
        const auto equal = [](double X, double Y) {
            return (std::isnan(X) && std::isnan(Y)) || X == Y;
        };
        return equal(A.BlackWinRate, B.BlackWinRate) && equal(A.ScoreLead, B.ScoreLead);
    };
    if (std::equal(Figures.begin(), Figures.end(), Shown.begin(), Shown.end(), same))
        return;
    Shown = std::move(Figures);
    update();
}

void TWinGraph::SetCurrent(int Position) {
    if (Position == At)
        return;
    At = std::max(Position, 0);
    update();
}

void TWinGraph::SetMistakes(std::vector<int> Positions) {
    if (Positions == Mistakes)
        return;
    Mistakes = std::move(Positions);
    update();
}

void TWinGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF plot = Plot();
    painter.fillRect(rect(), QColor(250, 250, 245));
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(plot);
    const double middle = plot.top() + plot.height() / 2;
    painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), middle), QPointF(plot.right(), middle));
    // Widget y grows downwards, so rate 1 lies at the top of the plot and 0 at the bottom.
    const auto rateY = [&](double Rate) { return plot.bottom() - plot.height() * Rate; };

    // Black's share as a dark area under the curve, one run of known positions at a time.
    QPainterPath area, curve;
    bool open = false;
    double runStart = 0, lastX = 0;
    // Takes the area down to the bottom edge and back under the run's first point. Without the
    // drop at lastX the fill would close along a slant from the last point to the start.
    const auto closeRun = [&] {
        if (!open)
            return;
        area.lineTo(lastX, plot.bottom());
        area.lineTo(runStart, plot.bottom());
        area.closeSubpath();
        open = false;
    };
    for (int k = 0; k < static_cast<int>(Shown.size()); ++k) {
        const TGraphFigure& f = Shown[static_cast<std::size_t>(k)];
        if (!f.Known()) {
            closeRun();
            continue;
        }
        const QPointF at(ColumnOf(k), rateY(std::clamp(f.BlackWinRate, 0.0, 1.0)));
        if (!open) {
            runStart = at.x();
            area.moveTo(at.x(), plot.bottom());
            area.lineTo(at);
            curve.moveTo(at);
            open = true;
        } else {
            area.lineTo(at);
            curve.lineTo(at);
        }
        lastX = at.x();
    }
    // A run that reaches the last figure meets no gap to end it, so it is closed here.
    closeRun();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60, 110));
    painter.drawPath(area);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(20, 20, 20), 1.5));
    painter.drawPath(curve);
    for (int k = 0; k < static_cast<int>(Shown.size()); ++k)
        if (Shown[static_cast<std::size_t>(k)].Known() &&
            (k == 0 || !Shown[static_cast<std::size_t>(k - 1)].Known()) &&
            (k + 1 >= static_cast<int>(Shown.size()) ||
             !Shown[static_cast<std::size_t>(k + 1)].Known()))
            painter.drawEllipse(QPointF(ColumnOf(k), rateY(Shown[static_cast<std::size_t>(k)]
                                                              .BlackWinRate)),
                                1.5, 1.5); // a lone position shows as a dot

    // The lead on a scale of its own, symmetric about the middle line.
    double most = 1;
    // The scale starts from 1, so leads under a point are not stretched to full height, and a game
    // with all leads 0 does not divide by zero.
    for (const TGraphFigure& f : Shown)
        if (!std::isnan(f.ScoreLead))
            most = std::max(most, std::fabs(f.ScoreLead));
    QPainterPath lead;
    bool leadOpen = false;
    for (int k = 0; k < static_cast<int>(Shown.size()); ++k) {
        const double l = Shown[static_cast<std::size_t>(k)].ScoreLead;
        if (std::isnan(l)) {
            leadOpen = false;
            continue;
        }
        // With most = 20, a lead of 10 for Black lies a quarter of the plot's height above the
        // middle, and -20 lies on the bottom edge.
        const QPointF at(ColumnOf(k), middle - plot.height() / 2 * l / most);
        if (leadOpen)
            lead.lineTo(at);
        else
            lead.moveTo(at);
        leadOpen = true;
    }
    painter.setPen(QPen(QColor(230, 120, 20), 1.2));
    painter.drawPath(lead);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 30, 30));
    for (const int m : Mistakes) {
        // Mistakes are set apart from the figures and may name a position without one, which has
        // no height to draw at.
        if (m < 0 || m >= static_cast<int>(Shown.size()) ||
            !Shown[static_cast<std::size_t>(m)].Known())
            continue;
        painter.drawEllipse(
            QPointF(ColumnOf(m), rateY(Shown[static_cast<std::size_t>(m)].BlackWinRate)), 3, 3);
    }
    painter.setPen(QPen(QColor(210, 0, 0), 1.5));
    const double x = ColumnOf(At);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
}

void TWinGraph::Follow(double X) {
    const int position = PositionAt(static_cast<int>(std::lround(X)));
    // Dragging within the current position's column asks for nothing. Choose may be unset, and
    // calling an empty std::function throws.
    if (position != At && Choose)
        Choose(position);
}

void TWinGraph::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton)
        Follow(Event->position().x());
}

void TWinGraph::mouseMoveEvent(QMouseEvent* Event) {
    if (Event->buttons().testFlag(Qt::LeftButton))
        Follow(Event->position().x());
}
