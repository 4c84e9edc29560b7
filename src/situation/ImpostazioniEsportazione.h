#pragma once
// The settings of the balance exports that the screen ProdExpo edits: the eleven export keys of
// the program ini with NOMEXCLI, and the product and category rows of TabProdExpo and
// TabCategExpo.

#include "platform/Database.h"

#include <QList>
#include <QString>

#include <array>

// The texts of the boxes txt(1) to txt(11) (index 0 unused) and the check box chkFoglio.
struct ImpostazioniProdExpo {
    std::array<QString, 12> txt;
    bool nomeXCli = false;
};

// From the program ini: EspSaldiC ("00260000" when blank) split into its four pairs, the other
// keys as they stand (a missing key gives a blank box), NOMEXCLI unticked unless a non-zero number.
ImpostazioniProdExpo LeggiImpostazioniProdExpo();

// Into the program ini: EspSaldiC from the four column boxes, each two digits ("7" gives "07", a
// blank box "00"), the other boxes trimmed, NOMEXCLI "1" or "0".
void ScriviImpostazioniProdExpo(const ImpostazioniProdExpo& v);

// The four column boxes as the eight digits of EspSaldiC.
QString ColonneEspSaldi(const std::array<QString, 12>& txt);

// One row of the product plan as its grid shows it.
struct RigaProdExpo {
    qint64 rowid = 0;  // 0: a new row not stored yet
    QString codice, descrizione;
    QVariant riga, colonna;
};
// One row of the category block.
struct RigaCategExpo {
    qint64 rowid = 0;
    QString codice;
    QVariant riga;
};

// The order of the product grid by the heading pressed ("CODICE", "DESCRIZIONE", "RIG"); any
// other heading keeps the order given.
QString OrdineProdExpo(const QString& intestazione, bool crescente, const QString& attuale);
// The order of the category grid by its column (0 the code, 1 the row).
QString OrdineCategExpo(int colonna, bool crescente);

// The plan rows whose product exists, with its description, in the order given (an ORDER BY of
// OrdineProdExpo). ok false when the table cannot be read.
QList<RigaProdExpo> CaricaProdExpo(const QString& ordine, EsitoDb* esito = nullptr);
QList<RigaCategExpo> CaricaCategExpo(const QString& ordine, EsitoDb* esito = nullptr);

// The drop-down lists: products (code, description) by description, categories of a class
// above "0".
QList<std::pair<QString, QString>> ProdottiPerExpo();
QStringList CategoriePerExpo();

// A product row's "RIG" is a byte: blank, or a whole number 0 to 255.
bool RigaProdExpoValida(const QVariant& riga);
inline const QString kRigaProdExpoErrata = QStringLiteral("RIGA ERRATA (0-255)");

// Stores the row (insert when new, filling its rowid; update otherwise): a duplicate Riga is
// refused by the primary index with the engine's error, a Riga out of 0-255 with
// kRigaProdExpoErrata and nothing written.
EsitoDb SalvaRigaProdExpo(RigaProdExpo& r);
EsitoDb SalvaRigaCategExpo(RigaCategExpo& r);
