#pragma once
// The demo tables of the benchmark, each in its own temporary folder opened on the workspace
// when a measurement needs it; and the figures collected for the closing table.

#include <QString>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <utility>
#include <vector>

// A data folder with the work, main and indices databases and the schema.
struct CartellaDemo {
    QTemporaryDir dir;
    QString lavoro, operativo, indici;
    bool crea();
    // Opens the folder's files on the workspace unless they are open already.
    bool usa() const;
};

// Products with weekly values (codes P0000 ...), their order rows, one in ten a security with a
// current price of 0, and daily USD rates over the same years.
struct DemoIndici : CartellaDemo {
    int prodotti = 0;
    int primo = 0, ultimo = 0;
    bool crea(int prodotti, int anni);
};

// Per benchmark, its items per second and its mean time per iteration (ns), for the summary.
struct Figura {
    double perSecondo = 0;
    double nsIterazione = 0;
};
std::map<std::string, Figura>& Figure();

QString CodiceDemo(int i);
