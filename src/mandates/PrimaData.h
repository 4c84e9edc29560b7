#pragma once
// The date of a client's first movement (the start of the period option "Apertura rapporto")
// and of its first movement on one mandate (the start of that mandate's flows).

#include "clients/ClienteCorrente.h"
#include "platform/Database.h"

// Joint holdings: when set, the mandates a client holds count also through holder rows that
// record another client in CoIntestato. Set by the situation and personalisation screens.
inline bool gMarriage = false;

// The earlier of two dates, each today (Oggi()) when its selection finds no movement: the earliest
// MovData of the mandates the current client holds (CoCliente = client; with gMarriage unset
// only ordinary holder rows, CoIntestato below 1) and that of the mandates on which it is
// recorded in CoIntestato. A list-type index 0 to 8 restricts the movements to products whose
// category is in the set gTipoEC(index), unless that set means every category; 9 or more (or
// below 0) means all products. Today when no client is current. Reads only and never fails,
// since the calendar asks it: a failed query counts as no movement (and is told in esito, for a
// write that must not go on without it).
int PrimaDataCliente(int tipoElenco, EsitoDb* esito = nullptr);

// The same two selections restricted to the mandate, without list type; today when no client
// is current. Never fails: a failed query counts as no movement.
int PrimaDataMandato(const QString& mandato);
