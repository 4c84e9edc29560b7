#pragma once
// File permissions as an ordinary user sees them, for tests that need a file the program may
// not read or write. Run as root, the calling thread takes the file-system identity of
// "nobody" and "nogroup" for the guard's life (root passes every permission check otherwise); run as any
// other user it changes nothing.

#include <QString>

class UtenteComune {
public:
    UtenteComune();
    ~UtenteComune();
    UtenteComune(const UtenteComune&) = delete;
    UtenteComune& operator=(const UtenteComune&) = delete;

    // Lets the ordinary user into the folder and makes the files there its own to create.
    static void apriCartella(const QString& cartella);

private:
    int m_precedente = -1;
    int m_gruppo = -1;
};
