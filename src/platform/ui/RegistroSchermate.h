#pragma once
// Screens by name, for the development launcher (tools/lanciatore). Each screen registers
// itself in its own .cpp:
//     static const bool registrata = RegistraSchermata("GesTabel", [] { return new GesTabel; });
// The factory makes the screen ready to show (as the screen's own opener would prepare it).

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

using FabbricaSchermata = std::function<QDialog*()>;

bool RegistraSchermata(const QString& nome, FabbricaSchermata fabbrica);
QStringList SchermateRegistrate();
// A new screen of that name, or nullptr.
QDialog* CreaSchermata(const QString& nome);
