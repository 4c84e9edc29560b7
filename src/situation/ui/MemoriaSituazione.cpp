/*
 * Collects a file name in a floating panel and, separately, writes a grid's contents to a
 * stored-situation file. The panel only emits the typed name and never starts the store itself.
 * The store checks the grid, the name and the client code in that order, then builds the file
 * path, copies the grid into a plain structure and writes it. Its return value tells the caller
 * which step stopped it, after the user has been told.
 */
#include "situation/ui/MemoriaSituazione.h"

#include "app/Comune.h"
#include "app/ui/Tasti.h"
#include "platform/Messaggi.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Schermo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PannelloMemoSituazione::PannelloMemoSituazione(QWidget* ospite) : QFrame(ospite)
{
    setObjectName(QStringLiteral("pctMemo"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* colonna = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    auto* etichetta = new QLabel(QStringLiteral("Nome del file"), this);
    etichetta->setObjectName(QStringLiteral("lbMemo"));
    riga->addWidget(etichetta);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(kLunghezzaNomeSituazione);
    m_text1->setFixedWidth(PixelDaTwips(1200));
    InstallaFiltro(m_text1, FiltraTastoMaiuscolo);
    riga->addWidget(m_text1);
    colonna->addLayout(riga);
    auto* pulsanti = new QHBoxLayout;
    m_conferma = new QPushButton(QStringLiteral("&CONFERMA"), this);
    m_conferma->setObjectName(QStringLiteral("cmdMemo(0)"));
    m_uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    m_uscita->setObjectName(QStringLiteral("cmdMemo(1)"));
    pulsanti->addWidget(m_conferma);
    pulsanti->addWidget(m_uscita);
    colonna->addLayout(pulsanti);
    resize(PixelDaTwips(3600), PixelDaTwips(1300));
    hide();
    connect(m_uscita, &QPushButton::clicked, this, &PannelloMemoSituazione::chiudi);
    // The text goes out as it stands, neither trimmed nor checked. The panel stays open and the
    // base disabled, so another name can be typed after a refusal.
    connect(m_conferma, &QPushButton::clicked, this, [this] { emit confermato(m_text1->text()); });
}

void PannelloMemoSituazione::apri(QWidget* base)
{
    // Kept, not owned, so that chiudi can enable the same widget again. The panel must not be a
    // descendant of it, since Qt disables children along with their parent.
    m_base = base;
    m_text1->setText(QStringLiteral(" "));
    // Centred across, with a third of the spare height above: a host 900 high and a panel 300 high
    // give y = 200. The lower bound of 0 keeps the top left corner in view on a smaller host.
    if (QWidget* p = parentWidget()) move(std::max(0, (p->width() - width()) / 2), std::max(0, (p->height() - height()) / 3));
    if (m_base) m_base->setEnabled(false);
    show();
    raise();
    m_text1->setFocus(Qt::OtherFocusReason);
    // With the initial blank selected, the first typed character replaces it.
    m_text1->selectAll();
}

void PannelloMemoSituazione::chiudi()
{
    hide();
    if (m_base) m_base->setEnabled(true);
}

SituazioneMemorizzata SituazioneDaGriglia(const FlexGrid& griglia, const QString& titolo,
                                          const QStringList& intestazione)
{
    SituazioneMemorizzata s;
    s.titolo = titolo.trimmed();
    s.intestazione = intestazione;
    s.colonne = griglia.Cols();
    s.colonneFisse = griglia.FixedCols();
    for (int c = 0; c < s.colonne; ++c) s.larghezze << griglia.ColWidth(c);
    // Starts from row 0, so the fixed title rows are stored along with the data.
    for (int r = 0; r < griglia.Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < s.colonne; ++c) celle << griglia.TextMatrix(r, c);
        s.righe << celle;
    }
    return s;
}

EsitoMemoriaSituazione MemorizzaGrigliaSituazione(const FlexGrid& griglia, const QString& prefisso, qint32 cliente,
                                                  int dataFine, const QString& nome, const QString& titolo,
                                                  const QStringList& intestazione, bool attuale)
{
    gNumErrore = 0;
    auto avviso = [](const QString& testo) { MsgBox(testo, MbPulsanti::Ok, MbIcona::Nessuna, TitoloMessaggio()); };
    // The grid keeps one blank row below its titles after a fill without rows: no data either.
    bool conDati = false;
    // With attuale false the loop never runs and conDati stays false. Otherwise it stops at the
    // first cell that is not blank after trimming.
    for (int r = griglia.FixedRows(); attuale && r < griglia.Rows() && !conDati; ++r)
        for (int c = 0; c < griglia.Cols() && !conDati; ++c) conDati = !griglia.TextMatrix(r, c).trimmed().isEmpty();
    if (!conDati) {
        avviso(prefisso == kPrefissoSituazioneFondi ? QStringLiteral("NESSUN FONDO PENSIONE DA MEMORIZZARE")
                                                    : QStringLiteral("NESSUN MANDATO DA MEMORIZZARE"));
        return EsitoMemoriaSituazione::GrigliaVuota;
    }
    if (!NomeSituazioneValido(nome)) {
        avviso(kMessaggioNomeSituazioneNonValido);
        return EsitoMemoriaSituazione::NomeNonValido;
    }
    if (cliente < 1 || cliente > kMassimoClienteMemorizzabile) {
        avviso(kMessaggioClienteNonMemorizzabile);
        return EsitoMemoriaSituazione::ClienteNonValido;
    }
    const QString file = FileSituazioneMemorizzata(prefisso, cliente, dataFine, nome);
    MostraClessidra();
    QString motivo;
    const bool ok = ScriviSituazioneMemorizzata(file, SituazioneDaGriglia(griglia, titolo, intestazione), &motivo);
    // Taken off before the outcome is examined, so the hourglass is gone on both paths and does
    // not cover the error box.
    TogliClessidra();
    if (!ok) {
        MsgBox(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE\n") + file + QLatin1Char('\n') + motivo, MbPulsanti::Ok,
               MbIcona::Critica, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        return EsitoMemoriaSituazione::ErroreScrittura;
    }
    return EsitoMemoriaSituazione::Scritta;
}
