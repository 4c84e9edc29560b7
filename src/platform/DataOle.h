#pragma once
// Dates are stored as whole day numbers of the OLE date serial: day 0 = 30/12/1899,
// day 2 = 01/01/1900.

#include <QDate>

inline int DataOle(const QDate& d)
{
    return d.isValid() ? int(QDate(1899, 12, 30).daysTo(d)) : 0;
}

inline QDate DaDataOle(int giorno)
{
    return QDate(1899, 12, 30).addDays(giorno);
}

inline int DataOle(int anno, int mese, int giorno)
{
    return DataOle(QDate(anno, mese, giorno));
}
