#pragma once
// Keys, focus and screen placement shared by every screen: the common key handler that the
// screen base calls first for each key, the key-stroke filters of the boxes, the focus
// helpers, the placement below the main window's menu or in the centre, and the hourglass.

#include "app/Principale.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QLineEdit;

inline bool gTastoShift = false;
inline bool gTastoAlt = false;
inline bool gTastoCtrl = false;
// The caption that Ctrl+F8 took off a screen.
inline QString gTitoloForm;
// Trimmed text of the box that last got the focus through SelezionaTesto (Ctrl+R puts it back).
inline QString gValorePrecedente;
// The screen that got the hourglass.
inline QPointer<QWidget> gFormInAttesa;

// Ends the run (Ctrl+Alt+F2 answered Yes). The main window installs its exit routine.
inline std::function<void()> gChiudiProgramma;
// Companion programs started by Ctrl+Shift+C and Ctrl+Shift+S.
enum class ModuloCompagno { Calcolatrice, Sveglia };
inline std::function<void(ModuloCompagno)> gLanciaModuloOpzionale;
// The system's file search on a folder (Ctrl+F), owned by the screen.
inline std::function<void(QWidget*, const QString&)> gApriRicercaFile;

// The common key handler: true when it used the key.
bool GestisciTastiForm(QKeyEvent* e, QWidget* schermata);
// The common manner of the screens' own keys, after the screen saw the key: Enter as Tab,
// Up/Down between input boxes, F4 on a look-up box, Ctrl+R puts back the previous text.
bool TastiComuniSchermata(QKeyEvent* e, QWidget* schermata);
// Installs both on the screen base (once, at start).
void InstallaGestoreTasti();

// A look-up box: light yellow (gColoreRicerca); F4 or a double click opens its look-up, with
// the check of the box being left skipped.
void ImpostaRicerca(QLineEdit* box, std::function<void()> apri);
bool BoxConRicerca(const QWidget* box);

// Key-press filters on a character code: the changed code (0 throws the key away).
int FiltraTastoMaiuscolo(int& tasto);
int FiltraTastoCifre(int& tasto);
int FiltraTastoDecimale(int& tasto);
int FiltraTastoData(int& tasto);
int FiltraTastoPercento(int& tasto);
// Applies a filter to every key typed into the box.
void InstallaFiltro(QLineEdit* box, int (*filtro)(int&));

// Focus helpers.
void SelezionaTesto(QLineEdit* box);
void TabSeCampoPieno(QLineEdit* box);
// Moves the focus on when the box has been filled to its maximum length.
void InstallaTabSeCampoPieno(QLineEdit* box);
// For a key-press event: Enter (13) moves the focus on as Tab does; the key is not changed.
int InvioComeTab(int tasto);

// Placement, in twips. The main window is the first visible QMainWindow (or none).
void PosizionaSottoMenu(QWidget* form);
// Grows the form to the height from 660 twips below the main window to the screen's foot, less
// its frame: a screen whose list takes the spare height shows as many rows as there is room for.
void AltezzaSottoMenu(QWidget* form);
void CentraForm(QWidget* form);
void AllargaForm(QWidget* form, int& larghezza, int& altezza);
// Places the form over the anchor window "Servizi" (the top-level widget of that name),
// centred across it and kept within the screen limits; without the anchor it stays put.
void PosizionaSuServizi(QWidget* form);

void MostraClessidra();
void TogliClessidra();
