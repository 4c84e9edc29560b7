#pragma once
// The text of a PDF file as pdftotext reads it (layout kept), for tests of printed output.

#include <QString>

// Empty when the file is missing or pdftotext fails.
QString TestoPdf(const QString& file);
// The number of pages of a PDF file (0 when unreadable).
int PaginePdf(const QString& file);
