#pragma once
// "PRODOTTI DA ESPORTARE": the settings of the balance exports. The product plan (TabProdExpo)
// and the category rows (TabCategExpo) are edited in two grids, each row written as it is left;
// the eleven export keys of the program ini and NOMEXCLI are written by "&AGGIORNA" and
// "&USCITA". The export panel reads the keys again when the screen closes.

#include "platform/ui/Schermata.h"
#include "situation/ImpostazioniEsportazione.h"

#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class ProdExpo : public Schermata {
    Q_OBJECT
public:
    explicit ProdExpo(QWidget* parent = nullptr);

    // The open-file dialog (title, filter, starting folder → chosen path, "" when cancelled);
    // tests replace it. The default one is Qt's own dialog.
    using SceltaFile = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    static void impostaSceltaFile(SceltaFile f);

    // Whether the product plan could be read at load.
    bool pianoAperto() const { return m_pianoAperto; }

protected:
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void caricaProdotti();
    void caricaCategorie();
    void salvaChiavi();
    void rigaProdottoModificata(QTableWidgetItem* item);
    void rigaCategoriaModificata(QTableWidgetItem* item);
    void ordina(QTableWidget* g, int colonna, bool crescente);
    void scegliFile(int indice);
    void spostaBox(int indice, int passo);

    std::array<QLineEdit*, 12> m_txt{};
    QCheckBox* m_chkFoglio = nullptr;
    QTableWidget* m_prodotti = nullptr;
    QTableWidget* m_categorie = nullptr;
    QString m_ordineProdotti = QStringLiteral("TabProdExpo.Codice");
    QString m_ordineCategorie = QStringLiteral("Riga");
    bool m_caricando = false;
    bool m_pianoAperto = true;
};

// Opens the screen modally (the export panel's "&PARAMETRI").
void ApriProdExpo(QWidget* padre = nullptr);
