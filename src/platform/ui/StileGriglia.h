#pragma once
// Row and cell styles of a data-bound grid, as the old grid asked its screen for them while it
// drew: a proxy between the grid's model (a QSqlQueryModel as a rule) and its QTableView that
// asks the screen's callbacks for the text colour, background, bold face and tip of each cell.
// The row style comes first; a cell style overrides what it sets. The callbacks receive the
// source model and the row, so they read any cell of the row (the sign of a movement, say).

#include <QColor>
#include <QIdentityProxyModel>
#include <QString>

#include <functional>
#include <optional>

struct StileCellaGriglia {
    std::optional<QColor> testo;
    std::optional<QColor> sfondo;
    std::optional<bool> grassetto;
};

class StileGriglia : public QIdentityProxyModel {
    Q_OBJECT
public:
    using StileRiga = std::function<StileCellaGriglia(const QAbstractItemModel& sorgente, int riga)>;
    using StileCella = std::function<StileCellaGriglia(const QAbstractItemModel& sorgente, int riga, int colonna)>;
    using Suggerimento = std::function<QString(const QAbstractItemModel& sorgente, int riga, int colonna)>;

    explicit StileGriglia(QObject* parent = nullptr) : QIdentityProxyModel(parent) {}

    void impostaStileRiga(StileRiga f);
    void impostaStileCella(StileCella f);
    void impostaSuggerimento(Suggerimento f);
    // Asks the callbacks again for every cell (after the screen changed what they read).
    void aggiorna();

    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;

private:
    StileCellaGriglia stile(const QModelIndex& indice) const;

    StileRiga m_riga;
    StileCella m_cella;
    Suggerimento m_suggerimento;
};

// The text of a cell of the source model as the grid shows it ("" outside the model).
QString TestoCellaGriglia(const QAbstractItemModel& sorgente, int riga, int colonna);
