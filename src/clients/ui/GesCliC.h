#pragma once
// "GESTIONE ANAGRAFICHE": the client record screen. Opened modally with gCodCliente set first
// (the client to show, or 0). This class holds the boxes Txt(0) to Txt(45), the lists, the
// look-ups, the numbered checks on leaving a box and the keys; the command buttons, the side
// buttons and the month buttons call the virtual handlers below, where the save, the deletion
// and the linked screens plug in.

#include "clients/ControlliCliente.h"
#include "platform/ui/Schermata.h"

#include <QList>
#include <QString>

class ChkCliC;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class GesCliC : public Schermata {
    Q_OBJECT
public:
    enum class Stato { Inattivo, Nuovo, Modifica, Eliminato };
    // The side buttons, in the order of their switch.
    enum Laterale { kGruppo, kAbbinamento, kInterventi, kAppuntamenti, kVisite, kNumLaterali };
    static constexpr int kBox = 46;

    explicit GesCliC(QWidget* parent = nullptr);
    ~GesCliC() override;

    // ---- State shared with the save, the deletion and the linked screens ----
    Stato stato() const { return m_stato; }
    void impostaStato(Stato s) { m_stato = s; }
    qint32 codiceApertura() const { return m_codiceApertura; }
    // The skip flag: the next box exit and the next activation do nothing.
    bool saltoImpostato() const { return m_salto; }
    void impostaSalto(bool s) { m_salto = s; }
    int boxCorrente() const { return m_corrente; }
    bool archivioAperto() const { return m_archivioAperto; }

    QLineEdit* txt(int i) const { return (i >= 0 && i < kBox) ? m_txt[i] : nullptr; }
    QPushButton* cmdI(int i) const { return (i >= 0 && i < 5) ? m_cmdI[i] : nullptr; }
    QPushButton* cmdCau(int mese) const { return (mese >= 1 && mese <= 12) ? m_cmdCau[mese - 1] : nullptr; }
    QPushButton* laterale(Laterale l) const { return m_laterali[l]; }
    QCheckBox* chkChiuso() const { return m_chiuso; }
    QCheckBox* chkFinto() const { return m_finto; }
    QComboBox* cmbEta() const { return m_cmbEta; }
    QComboBox* cmbAzioni() const { return m_cmbAzioni; }
    QLabel* labAbb() const { return m_labAbb; }
    QGroupBox* frameVisitare() const { return m_frameMesi; }
    QListWidget* lista(int i) const { return (i >= 0 && i < 4) ? m_lista[i] : nullptr; }
    // The search screen kept hidden between uses (null until first opened).
    ChkCliC* ricerca() const { return m_ricerca; }

    // Shows gCodCliente/gCliente in the boxes.
    void mostraCliente();
    // Empties the screen and goes back to the opening code.
    void pulisciSchermata();
    // Shows or hides the side buttons and enables or disables the month frame.
    void bottoniLaterali(bool accesi);
    // Runs the numbered check of box n now (a save runs them one by one); false when it
    // failed: its message was shown and the focus went back to its box.
    bool controllaBox(int n);
    // Every numbered check in order of number; false at the first that fails.
    bool controllaTutto();

    // How the clients sharing a fiscal code or VAT number (the text) are shown: by default the
    // list screen EleCli filled by CercaClientiPerCodice (replaceable by tests).
    using MostraCondivisi = std::function<void(QWidget*, const QString&, const QList<ClienteTrovato>&)>;
    static MostraCondivisi impostaMostraCondivisi(MostraCondivisi f);

    void done(int r) override;

protected:
    // CmdI(indice) pressed: 1 exit closes the screen, 3 cancel clears it; 0 save, 2 delete and
    // 4 print belong to the save module.
    virtual void comando(int indice);
    // A side button pressed.
    virtual void comandoLaterale(Laterale l);
    // Month button cmdCau(mese) pressed, or Enter on month box 33 + mese.
    virtual void comandoMese(int mese);
    virtual void invioMese(int mese);
    // Month boxes and month buttons of the current client.
    virtual void mostraMesi();

    void showEvent(QShowEvent* e) override;
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int numeroBox(const QObject* o) const;
    void boxEntrato(int n);
    bool boxLasciato(int n);
    void esciCodice();
    int controllo(int n);  // 0 passed, else the failing check's number
    void ricercaBox(int n);
    void ricercaCliente();
    void ricercaLocalita(int n);
    void apriLista(int i);
    void listaEntrata(int i);
    void listaLasciata(int i);
    void spostaFocus(int da, bool avanti);
    bool puoFocus(int n) const;
    void ripristinaPrecedente(int n, const QString& memorizzato);
    void vaiA(int n);
    void riempiData(int primo, int data, bool soloPositiva);

    QLineEdit* m_txt[kBox] = {};
    QLabel* m_etichette[kBox] = {};
    QPushButton* m_cmdI[5] = {};
    QPushButton* m_cmdCau[12] = {};
    QPushButton* m_laterali[kNumLaterali] = {};
    QCheckBox* m_chiuso = nullptr;
    QCheckBox* m_finto = nullptr;
    QComboBox* m_cmbEta = nullptr;
    QComboBox* m_cmbAzioni = nullptr;
    QLabel* m_labAbb = nullptr;
    QGroupBox* m_frameMesi = nullptr;
    QListWidget* m_lista[4] = {};
    ChkCliC* m_ricerca = nullptr;

    Stato m_stato = Stato::Inattivo;
    qint32 m_codiceApertura = 0;
    int m_corrente = 0;
    int m_listaAperta = -1;
    bool m_salto = false;
    bool m_riempendo = false;
    bool m_archivioAperto = false;
    bool m_posizionata = false;
    QString m_entrata[kBox];  // text of each box when it last got the focus
};
