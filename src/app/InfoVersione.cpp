/*
 * Builds the version texts for the information windows from the numbers in InfoVersione and the
 * modification time of the executable, asked of the file system at each call.
 */
#include "app/InfoVersione.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
QString dueCifre(int n)
{
    // Pads only: 3 gives "03", while 123 stays three digits long.
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
} // namespace

const InfoVersione& VersioneProgramma()
{
    static const InfoVersione v;
    return v;
}

QString TestoVersioneAggiornamento(const InfoVersione& v)
{
    return dueCifre(v.maggiore) + QLatin1Char('.') + dueCifre(v.minore) + QLatin1Char('.') + dueCifre(v.revisione);
}

QString DataOraFile(const QString& percorso)
{
    const QFileInfo f(percorso);
    if (!f.exists()) return QString();
    return f.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString RigaVersione(const QString& eseguibile, const InfoVersione& v)
{
    const QString dataOra = DataOraFile(eseguibile);
    QString data, ora;
    const int k = int(dataOra.indexOf(QLatin1Char(' ')));
    if (k >= 0) {
        // The blank stays with the date part, so with the literal that follows three blanks stand
        // before "ore".
        data = dataOra.left(k + 1);
        ora = dataOra.mid(k + 1);
    } else {
        data = dataOra;
    }
    return QStringLiteral("Versione:  ") + QString::number(v.maggiore) + QLatin1Char('.') + dueCifre(v.minore) +
           QLatin1Char('.') + dueCifre(v.revisione) + QStringLiteral("  del  ") + data + QStringLiteral("  ore  ") + ora;
}
