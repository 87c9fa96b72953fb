#pragma once
// The board as a picture file: PNG at the board image's size, or SVG drawn through the same
// drawing layer, with the marks that belong to the picture.

#include "engine/UBoard.h"
#include "window/UOverlay.h"

#include <QImage>
#include <QString>

// What a drawing needs besides the board: the display options and the picture's size.
struct TPictureOptions {
    bool Mono = false, WithBitmaps = false, WithNumbers = false;
    TMarks Marks;
    int Width = 0, Height = 0;
};

// The picture Draw made with the picture marks over it.
QImage MarkedPicture(const QImage& Picture, const TBoard& Board, const TMarks& Marks);
// Draws Board afresh into an SVG file of the options' size; false when it cannot be written.
// Draw lays the board out again for that size, so callers redraw their image afterwards.
bool ExportSvg(TBoard& Board, const TPictureOptions& Options, const QString& FileName);
// Writes the picture with its marks as PNG; false when it cannot be written.
bool ExportPng(const QImage& Picture, const TBoard& Board, const TMarks& Marks,
               const QString& FileName);
// Whether a file name asks for SVG (by its suffix, in any case).
bool IsSvgName(const QString& FileName);
