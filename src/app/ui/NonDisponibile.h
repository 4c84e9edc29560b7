#pragma once
// Entries whose screen is not built yet: the user is told so, in one wording everywhere.

#include <QDialog>
#include <QString>

#include <memory>

// "<nome>: FUNZIONE NON ANCORA DISPONIBILE".
void AvvisaNonDisponibile(const QString& nome);

// The registered screen of that name, or none after telling the user it is not available.
std::unique_ptr<QDialog> SchermataDisponibile(const QString& nome);
