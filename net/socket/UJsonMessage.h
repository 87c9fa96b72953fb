#pragma once
// The network game's messages as JSON text, through Qt's own JSON reader: one object per
// WebSocket text message, {"v": 1, "type": "...", ...}. The reader checks every field's type
// and range; what the fields mean for the game is the service's to judge.

#include "net/UProtocol.h"

#include <QByteArray>
#include <string>

// Reads a player's request. False with Error (and Why, for the player) when Text is not one.
bool ReadRequest(const QByteArray& Text, TRequest& Request, TError& Error, std::string& Why);
QByteArray RequestText(const TRequest& Request);

// Reads the service's event, on the player's side. False when Text is not one.
bool ReadEvent(const QByteArray& Text, TEvent& Event);
QByteArray EventText(const TEvent& Event);
