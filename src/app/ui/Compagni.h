#pragma once
// The companions of the common keys (Ctrl+Shift+C calculator, Ctrl+Shift+S alarm clock),
// started behind the hourglass.

#include "app/ui/Tasti.h"

void LanciaModuloCompagno(ModuloCompagno modulo);
