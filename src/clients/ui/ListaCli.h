#pragma once
// The client name picker: a borderless list loaded hidden once for the run and never unloaded
// (ListaCliIstanza). CercaNomi searches by name, makes the first match the current client and
// returns how many it found; with more than one the caller shows the list modally under its
// name box (gListaCliLeft/gListaCliTop) and reads gCodCliente afterwards.

#include "platform/ui/Schermata.h"

#include <QString>

class QCheckBox;
class QPushButton;
class ModelloPagine;
class QTableView;

class ListaCli : public Schermata {
    Q_OBJECT
public:
    explicit ListaCli(QWidget* parent = nullptr);

    // Searches the clients by name (a name as NomeVideo shows it is cut before " >").
    qint16 CercaNomi(QString& ZNome);
    qint16 CercaNomi(const QString& nome)
    {
        QString n = nome;
        return CercaNomi(n);
    }
    // Takes the grid's current row as the choice.
    void DatiDaListacli();
    // Sizes and places the window for the rows it holds.
    void DimensionaLista();

    // The grid as other screens read it: row 0 the header, rows 1 to n the result (one
    // placeholder row with a blank code when nothing was found).
    int righeGriglia() const;
    QString testoGriglia(int riga, int colonna) const;
    QTableView* griglia() const { return m_griglia; }

    // "Anche chiusi".
    QCheckBox* ancheChiusi() const { return m_check1; }
    int colonnaOrdine() const { return m_colonnaOrdine; }
    int pulsanteOrdine() const { return m_pulsanteOrdine; }

protected:
    void attivata() override;
    bool event(QEvent* e) override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void svuotaGriglia();
    void pulisciCorrente();
    void esci();
    void intestazionePremuta(int x, Qt::MouseButton pulsante);

    QTableView* m_griglia = nullptr;
    ModelloPagine* m_modello = nullptr;  // the rows of the last search, read as the grid shows them
    QCheckBox* m_check1 = nullptr;
    QPushButton* m_uscita = nullptr;
    QString m_ultimoTesto;
    int m_colonnaOrdine = 1;
    int m_pulsanteOrdine = 1;
    int m_ultimaColonna = 0;
    int m_ultimoPulsante = 0;
    bool m_prendendo = false;
};

// The one ListaCli of the run, created hidden on the first call (the main window's load calls
// it at start-up) and never destroyed.
ListaCli* ListaCliIstanza();
