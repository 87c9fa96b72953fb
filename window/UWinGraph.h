#pragma once
// The graph of a game: Black's win rate at each position of the history, and the score lead
// where the search estimated one, the current position marked and the game's mistakes dotted.
// A click or a drag on it asks for the position under the mouse; the form goes there.

#include <QWidget>

#include <cmath>
#include <functional>
#include <vector>

// What the search found at one position; NaN where it has not looked.
struct TGraphFigure {
    double BlackWinRate = NAN; // 0..1
    double ScoreLead = NAN;    // points, Black ahead when positive
    bool Known() const { return !std::isnan(BlackWinRate); }
};

class TWinGraph : public QWidget {
public:
    explicit TWinGraph(QWidget* Parent);

    // Index: the position in the board's history, 0 the start. Repaints what changed.
    void SetFigures(std::vector<TGraphFigure> Figures);
    void SetCurrent(int Position);
    void SetMistakes(std::vector<int> Positions);
    const std::vector<TGraphFigure>& Figures() const { return Shown; }
    int Current() const { return At; }

    // The position whose column holds the widget's pixel column X, within 0..last.
    int PositionAt(int X) const;
    // The pixel column of a position.
    double ColumnOf(int Position) const;
    // A press or a drag over a position other than the current one.
    std::function<void(int Position)> Choose;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    std::vector<TGraphFigure> Shown;
    std::vector<int> Mistakes;
    int At = 0;
    int Positions() const;
    QRectF Plot() const;
    void Follow(double X);
};
