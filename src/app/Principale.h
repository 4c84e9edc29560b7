#pragma once
// Shared state of the main window that screens read.

// Right and bottom limits for placing windows, in twips: the screen's width and height plus
// 120, set at start-up.
inline int gLarghezzaSchermo = 0;
inline int gAltezzaSchermo = 0;
