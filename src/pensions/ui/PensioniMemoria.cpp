// The pension screen's stored situations: the grid stored as an "SfP" file through the one
// writer of stored situations, and the viewer opened on the client's pension files.
#include "pensions/ui/Pensioni.h"

#include "app/Comune.h"
#include "clients/ClienteCorrente.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modale.h"
#include "situation/SituazioniMemorizzate.h"
#include "situation/ui/MemoriaSituazione.h"
#include "situation/ui/SitCliSt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void Pensioni::apriMemoria()
{
    if (gCodCliente == 0) return;
    m_pctMemo->apri(m_pctBase);
}

void Pensioni::MemorizzaSituazioneFondi(const QString& nome)
{
    gNumErrore = 0;
    auto data = [this](int primo) {
        return txt(primo)->text().trimmed() + QLatin1Char('/') + txt(primo + 1)->text().trimmed() + QLatin1Char('/') +
               txt(primo + 2)->text().trimmed();
    };
    // The two empty fields stand where a client situation keeps its third date and its
    // joint-holder flag.
    const QStringList intestazione{txt(1)->text().trimmed(), txt(2)->text().trimmed(), data(3), data(6), QString(), QString(),
                                   m_checkClose->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                                   m_combo1->currentText()};
    const EsitoMemoriaSituazione e =
        MemorizzaGrigliaSituazione(*m_grid1, kPrefissoSituazioneFondi, m_s.cliente, m_s.dataFine, nome,
                                   windowTitle().trimmed(), intestazione, !m_griglia.righe.isEmpty());
    // A name refused is typed again; every other end closes the panel.
    if (e == EsitoMemoriaSituazione::NomeNonValido) {
        m_pctMemo->text1()->setFocus(Qt::OtherFocusReason);
        m_pctMemo->text1()->selectAll();
        return;
    }
    m_pctMemo->chiudi();
}

void Pensioni::richiamaSituazioni()
{
    if (gCodCliente == 0) return;
    SitCliSt viewer(this);
    viewer.Tipo(kPrefissoSituazioneFondi);
    MostraModale(&viewer);
    gCodCliente = m_s.cliente;
}
