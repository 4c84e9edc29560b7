#pragma once
// The product target table: the default performance or yield targets of every product, edited
// in a grid on the live table, with a backup copy taken at the opening that "&RIPRISTINA" and
// "&USCITA" put back. Closing it shows the main menus again and ends the run.

#include "personalisation/ui/SchermataFiglia.h"

#include <QString>
#include <QtGlobal>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ModelloPerformance;

class GesPerformance : public SchermataFiglia {
    Q_OBJECT
public:
    explicit GesPerformance(QWidget* parent = nullptr);
    void Load() override;

    // Whether the backup copy of the opening is good, so that a restore may run from it.
    bool copiaValida() const { return m_righeCopia >= 0; }
    const QString& queryTarget() const { return m_queryTarget; }
    const QString& ordineTarget() const { return m_ordineTarget; }

protected:
    void Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Reads the grid again with the category filter and the current order.
    void rileggi();
    // A press on the header: the column decides the order, the button its direction.
    void ordina(int colonna, bool crescente);
    // Puts Performance back from the copy of the opening; false (after a message) when it did not.
    bool ripristina();
    void conferma();
    void ripristinaCmd();
    void uscita();
    void chiudi();

    ModelloPerformance* m_modello = nullptr;
    QTableView* m_griglia = nullptr;
    QCheckBox* m_check1 = nullptr;
    QLabel* m_titolo[2] = {nullptr, nullptr};
    QWidget* m_scostamento = nullptr;
    QLineEdit* m_text1[3] = {nullptr, nullptr, nullptr};
    QPushButton* m_cmdc[3] = {nullptr, nullptr, nullptr};
    // The grid's statement without its order (the category condition follows Check1), and the
    // order: the grid reads the two joined.
    QString m_queryTarget;
    QString m_ordineTarget = QStringLiteral(" ORDER BY P.PfCodice");
    // The general lower and upper variance deviations of the Rendimento mode.
    float m_varMinGenerale = 0;
    float m_varMaxGenerale = 0;
    qint64 m_righeCopia = -1;  // rows of the good backup copy, -1 when it failed
};
