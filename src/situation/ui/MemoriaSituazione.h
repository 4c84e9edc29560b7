#pragma once
// What the client situation and the pension-fund screen share to store their grid: the name
// panel pctMemo ("Nome del file", the box Text1 of seven capitals, "&CONFERMA" and "&USCITA")
// and the store of a FlexGrid as a stored situation file (SituazioniMemorizzate.h).

#include "situation/SituazioniMemorizzate.h"

#include <QFrame>
#include <QString>
#include <QStringList>

class FlexGrid;
class QLineEdit;
class QPushButton;

class PannelloMemoSituazione : public QFrame {
    Q_OBJECT
public:
    // The panel floats over the host (a screen); it is hidden until apri.
    explicit PannelloMemoSituazione(QWidget* ospite);

    QLineEdit* text1() const { return m_text1; }
    QPushButton* conferma() const { return m_conferma; }
    QPushButton* uscita() const { return m_uscita; }

    // Shown over the host's centre with one blank in the name box, the base disabled and the
    // focus on the name box.
    void apri(QWidget* base);
    // Hidden, the base enabled again.
    void chiudi();

signals:
    // "&CONFERMA" with the typed name; the handler stores and closes the panel (chiudi) when the
    // name was taken.
    void confermato(const QString& nome);

private:
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_conferma = nullptr;
    QPushButton* m_uscita = nullptr;
    QWidget* m_base = nullptr;
};

// The grid's texts, column widths and counts as a stored situation with that caption and the
// eight fields of line 2.
SituazioneMemorizzata SituazioneDaGriglia(const FlexGrid& griglia, const QString& titolo,
                                          const QStringList& intestazione);

// How a store ended.
enum class EsitoMemoriaSituazione {
    Scritta,
    GrigliaVuota,     // no row below the fixed rows, or only blank ones: told, nothing written
    NomeNonValido,    // told; the advisor types another name
    ClienteNonValido, // a code outside 1..999999: told, nothing written
    ErroreScrittura,  // the system's reason told; no file left half written
};

// MemorizzaSituazione / MemorizzaSituazioneFondi: stores the grid under the prefix ("SxC" or
// "SfP"), the client, the period's end date and the typed name; every failure is told in a
// message box (the empty grid by the prefix's own message). attuale false: the grid still holds
// the rows of an earlier computation (the last one had none), so it counts as empty.
EsitoMemoriaSituazione MemorizzaGrigliaSituazione(const FlexGrid& griglia, const QString& prefisso, qint32 cliente,
                                                  int dataFine, const QString& nome, const QString& titolo,
                                                  const QStringList& intestazione, bool attuale = true);
