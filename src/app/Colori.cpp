/*
 * Moves the custom colours between a byte buffer shared by the whole program and the table Colori,
 * and turns colour numbers into a text or a contrast ratio. The load leaves the recordset open and
 * the save writes through it, so the order is load, change colours in the buffer, save, close.
 */
#include "app/Colori.h"

#include <cmath>

#include "app/Archivi.h"

bool LeggiColoriPersonali()
{
    // Cleared before the opening, so a table that cannot be opened leaves 64 zeros rather than the
    // colours of an earlier load.
    gColoriPersonali.fill(0);
    ApriColori();
    if (!gApertoColori) return false;
    gRsColori.impostaIndice(QStringLiteral("primaria"));
    gRsColori.Seek(QStringLiteral("="), {0});
    if (gRsColori.NoMatch()) return true;
    for (; !gRsColori.eof(); gRsColori.MoveNext()) {
        bool ok = false;
        const int i = gRsColori.campo(QStringLiteral("ColInd")).toInt(&ok);
        // A row beyond the 64 bytes (typed in by hand) has no place in the buffer.
        if (!ok || i < 0 || i >= kByteColoriPersonali) continue;
        gColoriPersonali[size_t(i)] = quint8(gRsColori.campo(QStringLiteral("ColRgb")).toInt() & 0xFF);
    }
    return true;
}

EsitoDb ScriviColoriPersonali()
{
    if (!gApertoColori || !gRsColori.aperto()) return {};
    return InTransazione([]() -> EsitoDb {
        gRsColori.impostaIndice(QStringLiteral("primaria"));
        for (int i = 0; i < kByteColoriPersonali; ++i) {
            gRsColori.Seek(QStringLiteral("="), {i});
            EsitoDb r = gRsColori.NoMatch() ? gRsColori.AddNew() : gRsColori.Edit();
            if (!r) return r;
            gRsColori.imposta(QStringLiteral("ColInd"), i);
            gRsColori.imposta(QStringLiteral("ColRgb"), int(gColoriPersonali[size_t(i)]));
            if (!(r = gRsColori.Update())) {
                // The row is still being edited when Update fails: its pending values are dropped
                // before the error is handed to InTransazione.
                gRsColori.CancelUpdate();
                return r;
            }
        }
        return {};
    });
}

void ChiudiColori()
{
    if (gApertoColori) gRsColori.Close();
    gApertoColori = false;
}

quint32 ColorePersonale(int k)
{
    if (k < 0 || k >= kColoriPersonali) return 0;
    const size_t b = size_t(4 * k);
    // Colour 1 lies in bytes 4 to 6: the values 255, 128, 0 give 255 + 128 * 256 = 33023.
    return quint32(gColoriPersonali[b]) | quint32(gColoriPersonali[b + 1]) << 8 | quint32(gColoriPersonali[b + 2]) << 16;
}

void ImpostaColorePersonale(int k, quint32 rgb)
{
    if (k < 0 || k >= kColoriPersonali) return;
    const size_t b = size_t(4 * k);
    gColoriPersonali[b] = quint8(rgb & 0xFF);
    gColoriPersonali[b + 1] = quint8((rgb >> 8) & 0xFF);
    gColoriPersonali[b + 2] = quint8((rgb >> 16) & 0xFF);
    gColoriPersonali[b + 3] = 0;
}

QString TestoColore(quint32 rgb)
{
    return QLatin1Char(' ') + QString::number(rgb);
}

double ContrastoSuBianco(quint32 rgb)
{
    // Relative luminance of the sRGB channels, linearised.
    const auto lineare = [](quint32 c) {
        const double v = double(c & 0xFF) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * lineare(rgb) + 0.7152 * lineare(rgb >> 8) + 0.0722 * lineare(rgb >> 16);
    // Pure red (255) has luminance 0.2126, so its ratio is 1.05 / 0.2626, about 4.0.
    return 1.05 / (l + 0.05);
}
