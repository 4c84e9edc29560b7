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


// Asks whether to keep a colour that reads poorly on white; true to keep it.
bool tieniColorePocoLeggibile(quint32 rgb)
{
    const QString contrasto = QString::number(ContrastoSuBianco(rgb), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    return MsgBox(QStringLiteral("COLORE POCO LEGGIBILE SU SFONDO BIANCO (CONTRASTO ") + contrasto +
                      QStringLiteral(":1, ALMENO 3:1)\nLO VUOI TENERE?"),
                  MbPulsanti::YesNo, MbIcona::Esclamazione, TitoloMessaggio()) == MbRisposta::Yes;
}
} // namespace

QString ScegliColore(QWidget* form, bool testoSuBianco)
{
    QString risultato;
    const bool aperta = LeggiColoriPersonali();
    for (int k = 0; k < kColoriPersonali; ++k) QColorDialog::setCustomColor(k, coloreDi(ColorePersonale(k)));

    QColorDialog dialogo(form);
    dialogo.setObjectName(QStringLiteral("ScegliColore"));
    // Qt's own dialog: it runs through MostraModale like every other modal window.
    dialogo.setOption(QColorDialog::DontUseNativeDialog);
    bool scelto = false;
    // Ends at a cancel or at a colour kept.
    while (MostraModale(&dialogo) == QDialog::Accepted) {
        const quint32 rgb = rgbDi(dialogo.currentColor());
        if (testoSuBianco && ContrastoSuBianco(rgb) < kContrastoMinimo && !tieniColorePocoLeggibile(rgb)) continue;
        risultato = TestoColore(rgb);
        scelto = true;
        break;
    }
    if (scelto) {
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
