#pragma once
// The automatic personalisation: every client's holdings valued at today's unit values, and for
// each client whose balance reaches a minimum the mandate targets taken from the product
// defaults of Performance (PersonalizzaCliente), one transaction per client.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

// The rows a run created and refreshed.
struct ContatoriPersonalizzazioneAutomatica {
    int nuoviMandati = 0;
    int mandatiAggiornati = 0;
};

// A holder's balance at today's unit values.
struct SaldoClienteAutomatico {
    qint32 cliente = 0;
    double saldo = 0;
};

// The balance of every holder with movements, by client code: per product the units of the
// "+" causals less those of the "-" ones over every mandate the client holds (a joint mandate
// counts in full for each holder), a product whose units round to 0.000 adding nothing, each
// product's value (units x unit value of day oggi) rounded to 2 decimals. Products without a
// known category are left out. One ordered read and one price look-up per client and product.
// A failed read comes back in the result, the list then empty.
EsitoDb SaldiClientiAutomatici(int oggi, QList<SaldoClienteAutomatico>& saldi);

// The targets of one client: for every mandate it holds that has movements (closed ones too) a
// PersPortafoglio row with the eight defaults of the mandate's product (0 without a Performance
// row), PpData oggi and PpOut one blank; with aggiorna an existing row gets the four yield and
// variance defaults again, its bands, date and mark kept; without it, it stays. One
// transaction: on a failure nothing of the client stays and the counters are not raised.
EsitoDb PersonalizzaCliente(qint32 cliente, bool aggiorna, int oggi, ContatoriPersonalizzazioneAutomatica& contatori);

struct EsitoPersonalizzazioneAutomatica {
    bool conMovimenti = false;  // the read found movements at all
    int clienti = 0;            // clients written
    ContatoriPersonalizzazioneAutomatica contatori;
    EsitoDb esito;              // the failure that stopped the run
    qint32 clienteFallito = 0;  // the client whose write failed (0: the read failed)
};

// The run: the balances, then PersonalizzaCliente for each client whose balance is at least
// minimo, in client order; primaDelCliente (may be empty) is told each client before its write.
// The first failure stops the run; the clients before it stay written.
EsitoPersonalizzazioneAutomatica ElaboraClientiAutomatico(double minimo, bool aggiorna, int oggi,
                                                          const std::function<void(qint32)>& primaDelCliente = {});

// The closing message of a run ("Elaborati n Clienti" ... or "Personalizzato nessun Cliente").
QString MessaggioFinePersonalizzazione(const EsitoPersonalizzazioneAutomatica& r);
// The message of the failure that stopped a run.
QString MessaggioErrorePersonalizzazione(const EsitoPersonalizzazioneAutomatica& r);
