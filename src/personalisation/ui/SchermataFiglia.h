#pragma once
// The base of the five personalisation screens, the only child windows of the main window.
// The main window creates one inside its area, runs its Load and shows it; closing it runs
// its Unload, where the screen ends the run or simply goes.

#include "app/BlocchiLavoro.h"

#include <QWidget>

#include <array>

class QCloseEvent;
class QLineEdit;
class QMenuBar;

class SchermataFiglia : public QWidget {
    Q_OBJECT
public:
    // nome: the screen's name (its objectName); conAiuto: the screen has the help menu.
    SchermataFiglia(const QString& nome, bool conAiuto, QWidget* parent = nullptr);

    // Runs once, before the screen is first shown.
    virtual void Load();

    // What the screen's targets are: false performance, true yield (gModoPersonalizzazione
    // as it was at the screen's load).
    bool obiettiviRendimento() const { return m_rendimento; }

    // Keeps the main window inside the screen: when its right (bottom) edge passes
    // gLarghezzaSchermo (gAltezzaSchermo), it moves to end 120 twips before it.
    static void TieniPrincipaleNelloSchermo();

    // The lock of the screen's work tables, held as long as the screen.
    void tieniBlocco(BloccoLavoro&& blocco) { m_blocco = std::move(blocco); }

protected:
    // Runs once when the screen closes.
    virtual void Unload() {}
    void closeEvent(QCloseEvent* e) override;

    QMenuBar* barraMenu() const { return m_barra; }

    // The period of the header boxes Txt(3)..Txt(5) (from) and Txt(6)..Txt(8) (to): a from-date
    // that is not a date is 01/01/1900 with its boxes blanked; a to-date that is not one is
    // today, written into its boxes.
    static void LeggiPeriodoBox(const std::array<QLineEdit*, 9>& txt, int& da, int& a);

private:
    QMenuBar* m_barra = nullptr;
    bool m_rendimento = false;
    bool m_scaricata = false;
    BloccoLavoro m_blocco;
};
