#pragma once
// The client record screen with its commands: save, delete and print, the twelve visit months
// with their periodic-visit buttons, the side buttons to the linked screens, and the return to
// the client search. The boxes, lists, look-ups and checks are those of GesCliC; openers create
// the screen with NuovaGesCliC().

#include "clients/ui/GesCliC.h"

class GesCliCSalva : public GesCliC {
    Q_OBJECT
public:
    explicit GesCliCSalva(QWidget* parent = nullptr);

    // "&CONFERMA" / "&INSERISCI".
    void salva();
    // "&ELIMINA": the question, CkDelCli when the client holds mandates, the deletion.
    void elimina();
    // "&STAMPA": the card of the stored client ("Cliente1").
    void stampa();
    // A click on month box 33 + mese, or Enter on it: choose or drop the month.
    void cambiaMese(int mese);
    bool meseScelto(int mese) const;
    // The visit mask of the month boxes: twelve characters, "S" for a chosen month.
    QString mascheraMesi() const;

    void done(int r) override;

protected:
    void comando(int indice) override;
    void comandoLaterale(Laterale l) override;
    void comandoMese(int mese) override;
    void invioMese(int mese) override;
    void mostraMesi() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void segnaMese(int mese, bool scelto);
    void ritornoRicerca();
    void leggiBoxInCliente();
};

// The client record screen as openers show it.
GesCliC* NuovaGesCliC(QWidget* parent = nullptr);
