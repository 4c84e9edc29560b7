/*
 * Keeps two running copies of the program off the same family of work tables. A process-wide map
 * keeps the open QLockFile of a held family together with a count, and each BloccoLavoro object
 * stands for one unit of that count, taken by prendi and returned by rilascia or the destructor.
 * PrendiBloccoLavoro adds the message for the user. The map has no locking of its own, so these
 * calls belong on one thread.
 */
#include "app/BlocchiLavoro.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "platform/Messaggi.h"
#include "platform/Sistema.h"

#include <QFile>
#include <QLockFile>

#include <map>

namespace {

// These names become lock file names, so two copies exclude each other just as long as they agree
// on them.
QString nomeFamiglia(FamigliaLavoro f)
{
    switch (f) {
    case FamigliaLavoro::Controllo: return QStringLiteral("MovCkPersCli");
    case FamigliaLavoro::Patrimonio: return QStringLiteral("MovPersCli");
    case FamigliaLavoro::Situazione: break;
    }
    return QStringLiteral("Situazione");
}

// The screen that holds the lock, written beside it by the holder.
QString fileSchermata(const QString& blocco)
{
    return blocco + QStringLiteral(".schermata");
}

// The locks this process holds: one file each, counted by its holds.
struct Tenuto {
    std::unique_ptr<QLockFile> file;
    QString percorso;
    int prese = 0;
};

std::map<FamigliaLavoro, Tenuto>& tenuti()
{
    static std::map<FamigliaLavoro, Tenuto> t;
    return t;
}

} // namespace

QString FileBloccoLavoro(FamigliaLavoro famiglia)
{
    return gDirLavoro + nomeFamiglia(famiglia) + QStringLiteral(".lck");
}

QString MessaggioBloccoTenuto(const QString& schermata)
{
    return schermata + QStringLiteral(" GIA' APERTA DA UN'ALTRA COPIA DEL PROGRAMMA");
}

BloccoLavoro::BloccoLavoro() = default;

BloccoLavoro::~BloccoLavoro()
{
    rilascia();
}

BloccoLavoro::BloccoLavoro(BloccoLavoro&& b) noexcept : m_famiglia(b.m_famiglia), m_preso(b.m_preso)
{
    // The hold moves with its count unchanged; clearing the source keeps its destructor from
    // giving the same unit back.
    b.m_preso = false;
}

BloccoLavoro& BloccoLavoro::operator=(BloccoLavoro&& b) noexcept
{
    if (this != &b) {
        rilascia();
        m_famiglia = b.m_famiglia;
        m_preso = b.m_preso;
        b.m_preso = false;
    }
    return *this;
}

// The object's former hold is given up first, so after a false return it holds nothing. Two
// screens of one process on the same family bring the count to 1 and then 2, and the file is
// unlocked when the second of them lets go.
bool BloccoLavoro::prendi(FamigliaLavoro famiglia, const QString& schermata, QString* tenutoDa, QString* motivo)
{
    rilascia();
    const QString percorso = FileBloccoLavoro(famiglia);
    auto it = tenuti().find(famiglia);
    // A hold of this process on a lock file of another folder (an operator changed) is not one.
    if (it != tenuti().end() && it->second.percorso != percorso) {
        it->second.file->unlock();
        tenuti().erase(it);
        it = tenuti().end();
    }
    if (it == tenuti().end()) {
        auto file = std::make_unique<QLockFile>(percorso);
        // Only a holder that no longer runs makes a lock stale, never its age: a screen stays
        // open for hours.
        file->setStaleLockTime(0);
        if (!file->tryLock(0)) {
            // tryLock(0) answers at once. LockFailedError means that somebody else holds the file;
            // other errors mean that it could not be created, and go to motivo.
            if (file->error() == QLockFile::LockFailedError) {
                if (tenutoDa) {
                    QFile f(fileSchermata(percorso));
                    *tenutoDa = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
                }
            } else if (motivo) {
                *motivo = QStringLiteral("Impossibile creare il file ") + percorso;
            }
            return false;
        }
        // Written once the lock is ours, so the name belongs to the holder. A copy that looks
        // before this is done reads nothing, and PrendiBloccoLavoro then shows its own screen's
        // name.
        ScriviFileIntero(fileSchermata(percorso), schermata.toUtf8());
        it = tenuti().emplace(famiglia, Tenuto{std::move(file), percorso, 0}).first;
    }
    ++it->second.prese;
    m_famiglia = famiglia;
    m_preso = true;
    return true;
}

void BloccoLavoro::rilascia()
{
    if (!m_preso) return;
    m_preso = false;
    auto it = tenuti().find(m_famiglia);
    if (it == tenuti().end() || --it->second.prese > 0) return;
    // The name goes before the unlock: afterwards another copy could already have taken the lock
    // and written its own name, which this would delete.
    QFile::remove(fileSchermata(it->second.percorso));
    it->second.file->unlock();
    tenuti().erase(it);
}

bool PrendiBloccoLavoro(BloccoLavoro& blocco, FamigliaLavoro famiglia, const QString& schermata)
{
    QString tenutoDa, motivo;
    if (blocco.prendi(famiglia, schermata, &tenutoDa, &motivo)) return true;
    const QString testo = motivo.isEmpty() ? MessaggioBloccoTenuto(tenutoDa.isEmpty() ? schermata : tenutoDa)
                                           : QStringLiteral("FUNZIONE NON APERTA\n") + motivo;
    MsgBox(testo, MbPulsanti::Ok, MbIcona::Esclamazione, TitoloMessaggio(QStringLiteral(" -ATTENZIONE")));
    return false;
}
