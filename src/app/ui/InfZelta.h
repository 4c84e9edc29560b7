#pragma once
// "Informazioni su ZELTA": the maker information. "? &Sistema" starts the suite's
// system-information program; when it cannot, the Windows version window shows instead.

#include "platform/ui/Schermata.h"

class InfZelta : public Schermata {
    Q_OBJECT
public:
    explicit InfZelta(QWidget* parent = nullptr);

private:
    void sistemaClick();
};
