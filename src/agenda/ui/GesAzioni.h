#pragma once
// "GESTIONE DEGLI INTERVENTI SUI CLIENTI": the picker of the intervention catalogue, opened by
// its editor. In: gCodScelto (start code) or gDesScelta (start of a description). Out:
// gCodScelto = the code box's text without trailing blanks while the code box is shown, ""
// otherwise; gDesScelta = "". A begins-with search by code or by description fills the sorted
// list; leaving the shown box empty switches between the two.

#include "platform/ui/Schermata.h"

class PannelloRicerca;
class QLineEdit;
class QListWidget;

class GesAzioni : public Schermata {
    Q_OBJECT
public:
    explicit GesAzioni(QWidget* parent = nullptr);
    ~GesAzioni() override;

    void CercaInterventi();
    void done(int r) override;

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aggiornaBottoni();
    void prendiRiga();
    void boxLasciato(QLineEdit* box, QWidget* nuovo, bool mouse);

    PannelloRicerca* m_picture1 = nullptr;
    QListWidget* m_lista = nullptr;
    int m_lungDescrizione = 25;
    bool m_pronta = false;
    bool m_caricando = false;
};
