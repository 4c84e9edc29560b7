/*
 * Turns the period option in gPeriodo into start and end texts for the date boxes, using day
 * numbers for the arithmetic. CalcolaDatePeriodo settles the end date first, because some options
 * count back from it, then picks the start and last keeps the pair in order. Today's date and the
 * first-date lookup can be replaced through function-local statics that stay in force until set
 * again. gDataCalendario is an input, but it also receives today's date when it holds none.
 */
#include "app/Periodo.h"

#include "app/Avvio.h"
#include "clients/ClienteCorrente.h"
#include "mandates/PrimaData.h"
#include "platform/DataOle.h"


namespace {
QDate& oggiFisso()
{
    static QDate d;
    return d;
}
std::function<int(int)>& primaData()
{
    static std::function<int(int)> f;
    return f;
}
QString Due(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
int Indice(const QString& s, int predefinito)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : predefinito;
}
} // namespace

QDate Oggi()
{
    return oggiFisso().isValid() ? oggiFisso() : QDate::currentDate();
}

void ImpostaOggi(const QDate& giorno)
{
    oggiFisso() = giorno;
}

void ImpostaPrimaDataCliente(std::function<int(int)> f)
{
    primaData() = std::move(f);
}

int DataDaTesti(const TestiData& t)
{
    // A two-digit year such as 24 gives 0 here, before DataDaTesto can see it.
    if (t.anno.trimmed().size() != 4) return 0;
    return DataDaTesto(t.giorno.trimmed() + QLatin1Char('/') + t.mese.trimmed() + QLatin1Char('/') + t.anno.trimmed());
}

TestiData TestiDaData(int data)
{
    const QDate d = DaDataOle(data);
    return {Due(d.day()), Due(d.month()), QString::number(d.year())};
}

QStringList PezziDate(const QString& valore)
{
    QString v = valore;
    if (!v.endsWith(QLatin1Char('|'))) v += QLatin1Char('|');
    QStringList pezzi = v.split(QLatin1Char('|'));
    // The closing "|" makes split yield an empty piece after it, dropped here: "a|b" becomes
    // "a|b|" and gives a and b.
    pezzi.removeLast();
    for (QString& p : pezzi) p = p.trimmed();
    return pezzi;
}

EsitoPeriodo CalcolaDatePeriodo(const TestiData& inizio, const TestiData& fine, int bottone, int dataFissa, int tipoElenco,
                                const QString& dateRicordate, const QString& indiceTmp, const QString& indiceDefault)
{
    EsitoPeriodo r;
    const int oggi = DataOle(Oggi());
    if (gDataCalendario < 2) gDataCalendario = oggi;
    int e = 0;
    if (dataFissa >= 1) e = dataFissa;
    else if (bottone != 0) e = gDataCalendario;
    else e = DataDaTesti(fine);
    // A day number below 2 counts as no date, so an end that cannot be read falls back to today.
    if (e < 2) e = oggi;
    r.a = TestiDaData(e);
    const QDate de = DaDataOle(e);
    switch (gPeriodo) {
    case 0:
        if (gCodCliente != 0)
            r.da = TestiDaData(primaData() ? primaData()(tipoElenco) : PrimaDataCliente(tipoElenco));
        break;
    // One year ending on the end date: 31/12/2023 gives 31/12/2022 and then 01/01/2023.
    case 1: r.da = TestiDaData(DataOle(de.addYears(-1).addDays(1))); break;
    case 2: r.da = {QStringLiteral("01"), QStringLiteral("01"), QString::number(de.year())}; break;
    case 3:
        r.da = {QStringLiteral("01"), QStringLiteral("01"), QString::number(gAnnoPeriodo)};
        r.a = {QStringLiteral("31"), QStringLiteral("12"), QString::number(gAnnoPeriodo)};
        break;
    case 4:
    case -99:
        r.abilitate = true;
        // The date picked goes into the boxes of the button pressed; the start boxes keep theirs
        // when the end button was used.
        r.da = bottone != 0 ? inizio : TestiDaData(gDataCalendario);
        break;
    case 5: {
        int indice = Indice(indiceTmp, -1);
        if (indice < 0) indice = Indice(indiceDefault, 0);
        const QStringList pezzi = PezziDate(dateRicordate);
        // Keeps the last readable date up to the index, so an unreadable piece leaves an earlier
        // one in place.
        for (int i = 0; i <= indice && i < pezzi.size(); ++i) {
            const int d = DataDaTesto(pezzi.at(i));
            if (d) r.da = TestiDaData(d);
        }
        break;
    }
    default: {
        const int d = DataDaTesto(gDataPersonalizza);
        if (d) r.da = TestiDaData(d);
        break;
    }
    }
    const int s = DataDaTesti(r.da);
    const int a = DataDaTesti(r.a);
    // A start after the end is pulled back to it; a side that reads as 0 is not compared.
    if (s && a && a < s) r.da = r.a;
    r.dataCalendario = bottone != 0 ? DataDaTesti(r.a) : DataDaTesti(r.da);
    return r;
}
