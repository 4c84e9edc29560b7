#pragma once
// The client table (Clienti) and the current client: the record gCliente that holds a copy of
// its row, the loaders that fill it, the code rules, and the two look-ups into the visits
// database made for the current client.

#include "app/Utilita.h"
#include "clients/ClienteCorrente.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// A fixed-width text member: what is put in is cut to N units on whole characters and padded
// with blanks.
template <int N>
class TestoFisso {
public:
    TestoFisso() : m_testo(N, QLatin1Char(' ')) {}
    TestoFisso(const QString& t) { *this = t; }  // NOLINT: assigned like the record's text
    TestoFisso& operator=(const QString& t)
    {
        m_testo = TestoInColonna(t, N);
        return *this;
    }
    operator const QString&() const { return m_testo; }
    const QString& testo() const { return m_testo; }
    QString trimmed() const { return m_testo.trimmed(); }
    static constexpr int larghezza = N;

private:
    QString m_testo;
};

// The record of the current client: one member per column of Clienti but CliCodice (held in
// gCodCliente), in the table's order, with NomeVideo between CliOraVisita and CliTelefono1.
struct RecordCliente {
    TestoFisso<35> CliRagsoc;
    TestoFisso<35> CliRagsocEstesa;  // the group number, blank when none
    TestoFisso<35> CliIndirizzo;
    TestoFisso<35> CliLocalita;
    TestoFisso<5> CliCap;
    TestoFisso<3> CliProvincia;
    TestoFisso<3> CliNazione;
    TestoFisso<11> CliPartitaIva;
    TestoFisso<16> CliCodiceFiscale;
    TestoFisso<5> CliCategoria;  // "ZZZZZ" closed
    TestoFisso<5> CliAgevolazione;
    TestoFisso<1> CliSesso;
    TestoFisso<14> CliTelefono;
    TestoFisso<35> CliNatoA;
    int CliNatoIl = 0;
    TestoFisso<1> CliDocumTipo;
    TestoFisso<20> CliDocumento;
    TestoFisso<35> CliDocRilascA;
    TestoFisso<10> CliDocRilascIl;
    TestoFisso<13> CliContoCo;
    qint32 CliAbbinamento = 0;
    TestoFisso<13> CliVisite;
    qint32 CliUltimaVisita = 0;
    TestoFisso<5> CliOraVisita;
    QString NomeVideo;
    TestoFisso<15> CliTelefono1;
    TestoFisso<15> CliTelefono2;
    TestoFisso<15> CliTelefono3;
    QString CliNote;
    quint8 CliEta = 0;
    TestoFisso<1> CliRischio;
    int CliRischioData = 0;
};

inline RecordCliente gCliente;

// ---- Code rules ----------------------------------------------------------------------------

// Codes from this one up are never given automatically.
inline constexpr qint32 kCodiceClienteMassimo = 9999999;
inline const QString kCategoriaChiuso = QStringLiteral("ZZZZZ");

// The next client code: the highest code below 9,999,999 plus one; 1 when there is none.
// 0 (with the error in esito) when the table cannot be read.
qint32 ProssimoCodiceCliente(EsitoDb* esito = nullptr);
// A client is closed when its category is "ZZZZZ"; any other value counts as open.
bool ClienteChiuso(const QString& categoria);
// The group number held in CliRagsocEstesa, 0 when blank (or not a number).
int NumeroGruppo(const QString& ragsocEstesa);
// The name shown in client boxes: the trimmed name, followed by " >" and the trimmed group
// number when there is a group.
QString NomeVideoCliente(const QString& ragsoc, const QString& ragsocEstesa);
// True when the visit mask marks month m (1 to 12) with any character but a blank.
bool MeseVisita(const QString& visite, int mese);
// True when character 13 of the mask is "S": the visit months are not set.
bool VisiteNonDefinite(const QString& visite);
// The mask of the ticked months; with none ticked, twelve blanks followed by "S".
QString MascheraVisite(const QList<bool>& mesi);

// ---- The current client --------------------------------------------------------------------

// Loads the whole row into gCodCliente and gCliente and reconciles the last visit with VisiteN;
// an unknown code clears the current client. A failure shows "ERRORE NELLA TABELLA CLIENTI" and
// gives false.
bool LeggiCliente(qint32 codice);
// Loads only code, name, group, NomeVideo and pairing; an unknown code gives code 0 and "???".
void LeggiNomeCliente(qint32 codice);
// Code 0 and every member cleared (CliVisite thirteen blanks, CliOraVisita "0").
void PulisciCliente();
// Creates a client of that name with the current client's other data; returns its code, the
// code of an existing client of that name when the user chooses not to create another, or 0.
qint32 CreaClientePotenziale(const QString& nome);
// Latest visit date of the current client in VisiteN; 0 when none or on any failure (told in
// esito).
int DataUltimaVisita(EsitoDb* esito = nullptr);
// Intervention code of the current client's live periodic-visit template for the month (the
// lowest when several), "" when none.
QString AzioneVisitaPeriodica(int mese);

// ---- The four fixed lists of the client screens ----------------------------------------------

struct ListaCliente {
    int altezza = 0;  // twips
    int larghezza = 0;
    int larghezzaCodice = 0;  // characters of the box that receives the code
    QStringList voci;         // the first one empty
};
struct ListeCliente {
    ListaCliente documenti, nazioni, tipi, agevolazioni;
};
// The lists' sizes and entries.
const ListeCliente& ListeFisseCliente();
// The code of an entry: its first characters up to the width of the receiving box, trimmed.
QString CodiceVoceLista(const QString& voce, int larghezzaCodice);
