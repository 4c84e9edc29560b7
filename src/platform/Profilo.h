#pragma once
// Ini files with the behaviour of the Windows profile functions: sections and keys matched
// without regard to case, the default for a missing file, section or key, and a write that
// keeps the rest of the file as it was (creating file and section when missing).

#include <QString>
#include <QStringList>

// The value of key in section, trimmed of blanks (and of one pair of surrounding quotes),
// or the default when the file, the section or the key is missing.
QString GetPrivateProfileString(const QString& sezione, const QString& chiave, const QString& predefinito,
                                const QString& file);

// Writes key = valore in section; every other line keeps its bytes. Returns false, with the
// reason in motivo, and leaves the file as it was when the file exists but cannot be read or
// cannot be written, or when the value holds a line break or a name holds "]", "=" or one.
bool WritePrivateProfileString(const QString& sezione, const QString& chiave, const QString& valore,
                               const QString& file, QString* motivo = nullptr);

// The keys of a section, in file order (empty when the section is missing).
QStringList ChiaviSezione(const QString& sezione, const QString& file);

// Decodes bytes of a text file: UTF-8 when valid, else Windows-1252. Tells which was used.
QString DecodificaTesto(const QByteArray& byte, bool* eraUtf8 = nullptr);
// Encodes in UTF-8, or in Windows-1252 (characters outside it become '?'); the code page's five
// undefined bytes, decoded as the control characters U+0081, U+008D, U+008F, U+0090, U+009D,
// encode back to themselves.
QByteArray CodificaTesto(const QString& testo, bool utf8);
