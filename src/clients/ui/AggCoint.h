#pragma once
// "Aggiornamento rapido Intestatario": the mandates of two clients side by side; selected
// mandates are shifted from one side to the other and "&CONFERMA" rewrites the holder rows so
// that each mandate is held by the client of its side. Opened by the mandate screen, which may
// hand over the two clients in gDataDa and gDataA.

#include "platform/ui/Schermata.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class AggCoint : public Schermata {
    Q_OBJECT
public:
    explicit AggCoint(QWidget* parent = nullptr);

    QLineEdit* txt(int i) const { return m_txt[i]; }          // 1 to 4
    QListWidget* lista(int i) const { return m_lista[i]; }    // 1, 2
    QFrame* striscia(int i) const { return m_striscia[i]; }   // 1 to 6
    QWidget* pannello() const { return m_pannello; }

    // Reloads both lists from the database; false (after its message) when they could not be read.
    bool CaricaMandatiClienti();

protected:
    void attivata() override;
    bool keyPreview(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool ControllaCampoCliente(int indice);
    bool controllaCodice(int indice);
    bool controllaNome(int indice);
    void ricerca(int indice);
    bool errore(int numero, const QString& testo, int box);
    void sposta();
    void strisciaPremuta(int i);
    void conferma();
    void svuota();
    void coloraBox(bool grigi);
    void mostraAiuto(const QString& testo);
    qint32 codice(int lato) const;

    QLineEdit* m_txt[5] = {};
    QListWidget* m_lista[3] = {};
    QFrame* m_striscia[7] = {};
    QWidget* m_pannello = nullptr;
    QPushButton* m_sposta = nullptr;
    QPushButton* m_comando[3] = {};
    QLabel* m_help = nullptr;
    QString m_allIngresso[5];
    // The client code each list was read for; -1 when its reading failed.
    qint32 m_caricati[3] = {};
};
