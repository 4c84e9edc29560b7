#pragma once
// The date of a client's first movement, the start of the period option "Apertura rapporto".

#include "clients/ClienteCorrente.h"

// Joint holdings: when set, the mandates a client holds count also through holder rows that
// record another client in CoIntestato. Set by the situation and personalisation screens.
inline bool gMarriage = false;

// The earliest MovData of the current client's movements: those of the mandates it holds
// (CoCliente = client; with gMarriage unset only ordinary holder rows, CoIntestato below 1)
// and those of the mandates on which it is recorded in CoIntestato, the earlier of the two.
// A list-type index 0 to 8 restricts the movements to products whose category is in the set
// gTipoEC(index), unless that set means every category; 9 or more means all products. Today
// when no client is current or no movement is found. Reads only and never fails: a failed
// query counts as no movement.
int PrimaDataCliente(int tipoElenco);
