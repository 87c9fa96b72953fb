/*
 * Turns drawing calls into a list of entries that a test can read back, without painting anything.
 * The drawing methods pass through Record, which copies Pen, Brush and Font at that moment, so
 * changing them later leaves earlier entries as they were. Measuring text adds no entry.
 */
#include "support/RecordingCanvas.h"

void TRecordingCanvas::Record(std::string Op, std::vector<int> Args) {
    TCanvasCall call;
    call.Op = std::move(Op);
    call.Args = std::move(Args);
    call.Pen = Pen;
    call.Brush = Brush;
    call.Font = Font;
    Calls.push_back(std::move(call));
}

void TRecordingCanvas::FillRect(const TBox& Box) {
    Record("FillRect", {Box.Left, Box.Top, Box.Right, Box.Bottom});
}

void TRecordingCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    Record("Ellipse", {X1, Y1, X2, Y2});
}

void TRecordingCanvas::Polygon(std::span<const TPoint> Points) {
    std::vector<int> args;
    for (const TPoint& p : Points) {
        args.push_back(p.X);
        args.push_back(p.Y);
    }
    Record("Polygon", std::move(args));
}

void TRecordingCanvas::MoveTo(int X, int Y) {
    Record("MoveTo", {X, Y});
}
void TRecordingCanvas::LineTo(int X, int Y) {
    Record("LineTo", {X, Y});
}

void TRecordingCanvas::StretchDraw(const TBox& Box, const TBitmap& Picture) {
    Record("StretchDraw", {Box.Left, Box.Top, Box.Right, Box.Bottom});
    // Record has just appended this call, so it is the last one. Only the address is kept: the
    // bitmap must outlive any use of it through the entry.
    Calls.back().Picture = &Picture;
}

int TRecordingCanvas::TextWidth(const std::string& Text) {
    // Counts bytes, so a UTF-8 character of two bytes is twice as wide.
    return CharWidth * static_cast<int>(Text.size());
}

int TRecordingCanvas::TextHeight(const std::string&) {
    return TextHeightPixels;
}

void TRecordingCanvas::TextOut(int X, int Y, const std::string& Text) {
    Record("TextOut", {X, Y});
    Calls.back().Text = Text;
}

std::vector<TCanvasCall> TRecordingCanvas::Of(const std::string& Op) const {
    std::vector<TCanvasCall> found;
    for (const TCanvasCall& call : Calls)
        if (call.Op == Op)
            found.push_back(call);
    return found;
}
