/*
 * Passes each question to one process-wide handler; with none installed, the answer is worked out
 * from the button list at once. ImpostaGestoreMessaggi swaps the handler and returns the old one,
 * so a caller can put it back.
 */
#include "platform/Messaggi.h"

#include <QList>

namespace {
MbGestore& gestore()
{
    static MbGestore g;
    return g;
}

QList<MbRisposta> pulsantiDi(MbPulsanti p)
{
    switch (p) {
    case MbPulsanti::Ok: return {MbRisposta::Ok};
    case MbPulsanti::OkCancel: return {MbRisposta::Ok, MbRisposta::Cancel};
    case MbPulsanti::AbortRetryIgnore: return {MbRisposta::Abort, MbRisposta::Retry, MbRisposta::Ignore};
    case MbPulsanti::YesNoCancel: return {MbRisposta::Yes, MbRisposta::No, MbRisposta::Cancel};
    case MbPulsanti::YesNo: return {MbRisposta::Yes, MbRisposta::No};
    case MbPulsanti::RetryCancel: return {MbRisposta::Retry, MbRisposta::Cancel};
    }
    return {MbRisposta::Ok};
}
} // namespace

MbRisposta RispostaDefault(const MbRichiesta& r)
{
    const auto lista = pulsantiDi(r.pulsanti);
    // Clamped, then made zero-based: default 3 with YesNo becomes 2 - 1 = 1, so No; 0 becomes 1 -
    // 1 = 0, so Yes.
    const int i = qBound(1, r.pulsanteDefault, int(lista.size())) - 1;
    return lista.at(i);
}

MbRisposta MsgBox(const QString& testo, MbPulsanti pulsanti, MbIcona icona, const QString& titolo,
                  int pulsanteDefault)
{
    MbRichiesta r{testo, pulsanti, icona, titolo, pulsanteDefault};
    if (gestore()) return gestore()(r);
    return RispostaDefault(r);
}

MbGestore ImpostaGestoreMessaggi(MbGestore g)
{
    MbGestore prima = gestore();
    gestore() = std::move(g);
    return prima;
}
