#pragma once
// Two copies of the program started by one operator share the operator's work database: each
// family of work tables is held through a lock file in the operator's work folder, so that a
// second copy does not rebuild tables the first is using. Inside one process the holds of a
// family are counted (a screen opened from one that holds it shares the hold).

#include <QString>

#include <memory>

enum class FamigliaLavoro {
    Situazione,   // MovCliente, MovCliSaldo, MovCliBC, MovPensione, MovimentiFinti
    Controllo,    // MovCkPersCli (the control and the per-client setting)
    Patrimonio    // MovPersCli (the client asset situation, the mandate duplication)
};

// The family's lock file in gDirLavoro.
QString FileBloccoLavoro(FamigliaLavoro famiglia);

// "<screen> GIA' APERTA DA UN'ALTRA COPIA DEL PROGRAMMA".
QString MessaggioBloccoTenuto(const QString& schermata);

// One screen's hold on a family's lock; released when it goes.
class BloccoLavoro {
public:
    BloccoLavoro();
    ~BloccoLavoro();
    BloccoLavoro(BloccoLavoro&&) noexcept;
    BloccoLavoro& operator=(BloccoLavoro&&) noexcept;
    BloccoLavoro(const BloccoLavoro&) = delete;
    BloccoLavoro& operator=(const BloccoLavoro&) = delete;

    // Takes the family's lock for the screen named schermata (the name a second copy is told).
    // A lock left by a process that no longer runs is taken over. False when another copy
    // holds it (tenutoDa: the screen holding it) or the file cannot be made (motivo).
    bool prendi(FamigliaLavoro famiglia, const QString& schermata, QString* tenutoDa = nullptr,
                QString* motivo = nullptr);
    void rilascia();
    bool preso() const { return m_preso; }

private:
    FamigliaLavoro m_famiglia = FamigliaLavoro::Situazione;
    bool m_preso = false;
};

// Takes the lock, or tells the user why not (the holding screen, or the file's reason) and
// returns false.
bool PrendiBloccoLavoro(BloccoLavoro& blocco, FamigliaLavoro famiglia, const QString& schermata);
