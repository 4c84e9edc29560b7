/*
 * Starts the calculator for Calcolatrice and the alarm clock for every other value.
 */
#include "app/ui/Compagni.h"

#include "app/ModuliOpzionali.h"

void LanciaModuloCompagno(ModuloCompagno modulo)
{
    MostraClessidra();
    LanciaModuloOpzionale(modulo == ModuloCompagno::Calcolatrice ? kModuloCalcolatrice : kModuloSveglia);
    TogliClessidra();
}
