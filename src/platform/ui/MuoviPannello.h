#pragma once
// Moving a panel of a screen with the mouse, as the old screens did by handing a press on the
// panel's title label to the window manager as a press on a caption. A child widget has no
// caption here, so an event filter on the handle follows the drag itself: a left-button press
// on the handle picks the panel up, each move while the button is held moves it by as much as
// the mouse moved, kept inside its parent's rectangle, and the release puts it down.
// The press reaches no button, so it does not count as a command press for the skip rule of
// the screen base: the check of the box being left still runs.

class QWidget;

// Lets the user drag `pannello` inside its parent by pressing on `maniglia` (the panel itself
// when null: then a press on any child that leaves the press to the panel also drags it).
// The handle should be a label, a frame or the panel, not a command button. Calling it again
// with the same two widgets changes nothing.
void AbilitaSpostamento(QWidget* pannello, QWidget* maniglia = nullptr);
