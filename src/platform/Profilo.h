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

// Writes key = valore in section. Returns false when the file cannot be written.
bool WritePrivateProfileString(const QString& sezione, const QString& chiave, const QString& valore,
                               const QString& file);

// The keys of a section, in file order (empty when the section is missing).
QStringList ChiaviSezione(const QString& sezione, const QString& file);

// Decodes bytes of a text file: UTF-8 when valid, else Windows-1252. Tells which was used.
QString DecodificaTesto(const QByteArray& byte, bool* eraUtf8 = nullptr);
// Encodes in UTF-8, or in Windows-1252 (characters outside it become '?').
QByteArray CodificaTesto(const QString& testo, bool utf8);
