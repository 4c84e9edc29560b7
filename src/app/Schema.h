#pragma once
// The tables of the four databases. The old program's files came ready-made; ours are made by
// this code: every subsystem lists its tables, and CreaSchema makes what a file lacks (tables,
// columns added later, indexes) without touching what is there.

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

// Every table of one database.
QList<DefTabella> TabelleSchema(DbSchema db);
// The definition of a table by name (any database), or nullptr.
const DefTabella* DefinizioneTabella(const QString& nome, DbSchema db);

// Creates in the database of handle what its file lacks. One transaction; nothing on failure.
EsitoDb CreaSchema(DbSchema db, const Database& handle);
// Creates one table (with its indexes) when missing.
EsitoDb CreaTabella(const DefTabella& def, const Database& handle);

// Each subsystem's list (defined in its own folder).
QList<DefTabella> SchemaApp();
QList<DefTabella> SchemaClienti();
QList<DefTabella> SchemaMercato();
QList<DefTabella> SchemaMandati();
QList<DefTabella> SchemaAgenda();
