#pragma once
// The numbered checks of the client record: each one callable by itself (the record screen
// runs them when a box is left, the save runs them all). A failing check sets gNumErrore to
// its number and shows its message (critical icon, title "... -ERRORE N. n"); the caller puts
// the focus back into the box of FocusControllo(n).

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

// The check of the box being left is skipped while a look-up or a side screen is open.
inline bool gSaltaControllo = false;

// Numbers of the checks (the number of their box; 51 is the homonym refused).
enum NumeroControllo {
    kCtrlCodiceFiscale = 1,
    kCtrlPartitaIva = 2,
    kCtrlRagioneSociale = 3,
    kCtrlSesso = 6,
    kCtrlProvincia = 9,
    kCtrlNazione = 10,
    kCtrlAgevolazione = 11,
    kCtrlGiornoNascita = 14,
    kCtrlMeseNascita = 15,
    kCtrlAnnoNascita = 16,
    kCtrlTipoDocumento = 18,
    kCtrlOmonimo = 51,
};

struct ClienteTrovato {
    qint32 codice = 0;
    QString ragsoc;
    QString ragsocEstesa;
};

// Clients other than escludi whose fiscal code / VAT number / trimmed name equals the text;
// empty on a read error, which comes back in esito.
QList<ClienteTrovato> ClientiConCodiceFiscale(const QString& codice, qint32 escludi, EsitoDb* esito = nullptr);
QList<ClienteTrovato> ClientiConPartitaIva(const QString& partitaIva, qint32 escludi, EsitoDb* esito = nullptr);
QList<ClienteTrovato> ClientiOmonimi(const QString& nome, qint32 escludi, EsitoDb* esito = nullptr);

// The message of a check ("" for 51, which shows none).
QString MessaggioControllo(int numero);
// The message of a failed box of the client and period header of the valuation screens: 1 the
// client code, 2 the name, 3 to 5 the day, month and year of the from-date, 6 to 8 of the
// to-date; "" for any other number.
QString MessaggioTestataClientePeriodo(int numero);
// The box that gets the focus back after the check failed (the day box for the birth date).
int FocusControllo(int numero);
// Shows the message of the check through gMessaggio; the answer goes into gRisposta.
void MostraErroreControllo(int numero);

// Shows the clients sharing a fiscal code or VAT number (the record screen opens the list).
using MostraDuplicati = std::function<void(const QList<ClienteTrovato>&)>;

// Each check returns 0 when it passes, else its number after showing its message.
int ControllaCodiceFiscale(const QString& testo, qint32 cliente, const MostraDuplicati& mostra = {});
int ControllaPartitaIva(const QString& testo, qint32 cliente, const MostraDuplicati& mostra = {});
// A look-up that cannot be read fails the check after showing the engine's error (critical,
// "... -ERRORE"), with no check message: 1, 2, and 3 for the homonyms.
// Blank: 3. Homonyms: the question "CLIENTE GIA' ESISTENTE!..." (Yes accepts), No gives 51.
int ControllaRagioneSociale(const QString& testo, qint32 cliente);
int ControllaSesso(const QString& testo);
int ControllaProvincia(const QString& testo);
int ControllaNazione(const QString& testo);
int ControllaAgevolazione(const QString& testo);
int ControllaGiornoNascita(const QString& giorno);
int ControllaMeseNascita(const QString& mese);
int ControllaAnnoNascita(const QString& giorno, const QString& mese, const QString& anno);
int ControllaTipoDocumento(const QString& testo);

// The numeric value of a text's leading digits ("3x" gives 3, "" gives 0).
int CifreIniziali(const QString& testo);
// True when day/month/year (each trimmed) is a valid date; a two-digit year reads 1930-2029.
bool DataTestoValida(const QString& giorno, const QString& mese, const QString& anno);
// The day number of a valid day/month/year, 0 otherwise.
int DataDaTesti(const QString& giorno, const QString& mese, const QString& anno);
