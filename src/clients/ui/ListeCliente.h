#pragma once
// The four fixed code lists of the client screens (documents, nations, kinds, tax relief).

class QListWidget;

// Hides each list, gives it its size and fills it with its fixed entries (the first empty).
void CaricaListeCliente(QListWidget* documenti, QListWidget* nazioni, QListWidget* tipi, QListWidget* agevolazioni);
