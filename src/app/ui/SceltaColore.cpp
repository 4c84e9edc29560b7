#include "app/ui/SceltaColore.h"

#include "app/Colori.h"
#include "app/Comune.h"
#include "platform/Messaggi.h"
#include "platform/ui/Modale.h"

#include <QColor>
#include <QColorDialog>

namespace {
quint32 rgbDi(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

QColor coloreDi(quint32 rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}
} // namespace

QString ScegliColore(QWidget* form)
{
    QString risultato;
    const bool aperta = LeggiColoriPersonali();
    for (int k = 0; k < kColoriPersonali; ++k) QColorDialog::setCustomColor(k, coloreDi(ColorePersonale(k)));

    QColorDialog dialogo(form);
    dialogo.setObjectName(QStringLiteral("ScegliColore"));
    // Qt's own dialog: it runs through MostraModale like every other modal window.
    dialogo.setOption(QColorDialog::DontUseNativeDialog);
    if (MostraModale(&dialogo) == QDialog::Accepted) {
        risultato = TestoColore(rgbDi(dialogo.currentColor()));
        for (int k = 0; k < kColoriPersonali; ++k) ImpostaColorePersonale(k, rgbDi(QColorDialog::customColor(k)));
        if (aperta) {
            const EsitoDb r = ScriviColoriPersonali();
            // The colour is chosen all the same; only the custom colours were not kept.
            if (!r)
                MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA 'COLORI'\n") + QString::number(r.numero) + QStringLiteral(": ") + r.errore,
                       MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ERRORE")));
        }
    }
    ChiudiColori();
    return risultato;
}
