#pragma once
// The tables of the four databases. The old program's files came ready-made; ours are made by
// this code. Each subsystem registers the tables (or the columns of a table) that it uses, in a
// Schema*.cpp of its own:
//
//     static const bool registrate = RegistraTabelle({
//         {DbSchema::Operativo, "Localita", {"Localita TEXT(30) COLLATE NOCASE", ...}, {"primaria:Cap,Localita"}},
//     });
//
// Two registrations of one table merge: the table gets the union of their columns and indexes.
// CreaSchema makes what a file lacks (tables, columns added later, indexes) and touches nothing else.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class DbSchema { Operativo, Visite, Indici, Lavoro };

struct DefTabella {
    DbSchema db;
    QString nome;
    QStringList colonne;  // column definitions: "CliRagsoc TEXT(40) COLLATE NOCASE"
    QStringList indici;   // "nome:col1,col2" or "nome:col1,col2:UNIQUE"; stored as Tabella_nome
};

// A text column of n characters compared without regard to case: "Nome TEXT(n) COLLATE NOCASE".
QString CampoTesto(const char* nome, int n);

// Adds tables to the program's schema; returns true (for a static registrar). With
// ordineCompleto the registration gives the full column order of its tables: their columns
// stand first, in its order, whichever registration of the table came first.
bool RegistraTabelle(const QList<DefTabella>& tabelle, bool ordineCompleto = false);

// Every table of one database, merged, in the order first registered.
QList<DefTabella> TabelleSchema(DbSchema db);
// The merged definition of a table, or an empty one (no columns) when unknown.
DefTabella DefinizioneTabella(const QString& nome, DbSchema db);

// Creates in the database of handle what its file lacks. One transaction; nothing on failure.
EsitoDb CreaSchema(DbSchema db, const Database& handle);
// Creates one table (with its indexes) when missing, adding missing columns otherwise.
EsitoDb CreaTabella(const DefTabella& def, const Database& handle);
