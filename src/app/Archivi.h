#pragma once
// The four databases of the program and their handles (all on the one workspace).

#include "platform/Database.h"

#include <QString>

inline QString gFileDbOperativo = QStringLiteral("DatiQZ.mdb");
inline QString gFileDbVisite = QStringLiteral("VisiteQZ.mdb");
inline QString gFileDbIndici = QStringLiteral("IndiciQZ.mdb");
inline QString gFileDbLavoro = QStringLiteral("WorkQZ.mdb");

inline QString gNomeDbOperativo;
inline QString gNomeDbVisite;
inline QString gNomeDbIndici;
inline QString gNomeDbLavoro;

// Aliases on the workspace: the work database is the main schema.
inline const Database gDbOperativo{QStringLiteral("dati")};
inline const Database gDbLavoro{QStringLiteral("main")};
inline const Database gDbVisite{QStringLiteral("visite")};
inline const Database gDbIndici{QStringLiteral("indici")};

inline bool gApertoDbOperativo = false;
inline bool gApertoDbLavoro = false;
