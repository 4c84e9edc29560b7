#pragma once
// The read-only view of one mandate (class Mandato), the accrued coupon of a security
// (RateoCedola) and the test whether a mandate has a coupon schedule (ContaCedole).

#include "platform/Database.h"

#include <QString>
#include <QtGlobal>

// One mandate's code and the Mandati fields that its coupon terms and its card need, as plain
// values read once: nothing stays linked to the database. A new view holds empty texts and 0.
class Mandato {
public:
    // The code to read, trimmed.
    void plManMandato(const QString& codice) { m_mandato = codice.trimmed(); }

    QString pgManProdotto() const { return m_prodotto; }
    QString pgManTipo() const { return m_tipo; }  // "1" for a security with coupons
    qint32 pgManRata() const { return m_rata; }   // first coupon date
    double pgManRataImp() const { return m_rataImp; }
    qint32 pgManPeriodo() const { return m_periodo; }
    quint8 pgManTipoPeriodo() const { return m_tipoPeriodo; }  // UnitaPeriodo
    QString pgManNote() const { return m_note; }
    QString pgManDAS() const { return m_das; }
    QString pgManContraente() const { return m_contraente; }
    QString pgManAssicurato() const { return m_assicurato; }

    // Reads the mandate named by plManMandato: texts trimmed (an empty field gives ""),
    // numbers as ValoreNumerico reads them. A mandate that does not exist leaves every value
    // empty or 0 and is no error; a database error is returned (the values are then empty too).
    EsitoDb ClsManLeggiMandato();

private:
    QString m_mandato;
    QString m_prodotto;
    QString m_tipo;
    qint32 m_rata = 0;
    double m_rataImp = 0;
    qint32 m_periodo = 0;
    quint8 m_tipoPeriodo = 0;
    QString m_note;
    QString m_das;
    QString m_contraente;
    QString m_assicurato;
};

// Modes of RateoCedola.
inline constexpr int kRateoValutazione = 1;  // accrual at the valuation date (client situation)
inline constexpr int kRateoApertura = 0;     // accrual at the period start (opening balances); any mode but 1

// The coupon of a security ("1") accrued since its last coupon, rounded to three decimals; 0
// when there is none. The last coupon is the latest Cedole row of the mandate dated on or before
// the reference date. Mode 1: a coupon dated on the reference date counts whole while it is
// "Da staccare" (state 1), else nothing; otherwise the accrual runs from the later of that
// coupon and the period start to the reference date. Other modes: from the coupon to the period
// start. A period of months counts 30 days each and one more day once the days reach it (years:
// 365), so 6 months after 180 days accrue 180/181 of the amount. A database error gives 0 and
// is told in esito.
double RateoCedola(const QString& mandato, int inizio, int riferimento, int modo, EsitoDb* esito = nullptr);

// 0 when the mandate has no row in Cedole, a positive number otherwise (a database error gives 0
// and is told in esito).
int ContaCedole(const QString& mandato, EsitoDb* esito = nullptr);
