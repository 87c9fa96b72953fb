/*
 * Holds two global board owners, both empty until assigned.
 */
#include "window/UGlobal.h"

std::unique_ptr<TBoard> Board;
std::unique_ptr<TBoard> PreviousBoard;
