#pragma once
// List-type category sets (table TabTipoEC): a named set of product categories that the
// reports of one context (0 to 8) may be restricted to. gTipoEC (app/Avvio.h) holds the
// current set of each context, remembered under [PARAMETRI] TIPOEC<n> of the program ini.

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

inline constexpr int kContestiTipoEC = 9;
inline constexpr int kLungNomeTipoEC = 10;

// Caption word of the context ("SITUAZIONE CLIENTE PER MANDATO" for 0, ...); empty outside 0-8.
QString ParolaContestoTipoEC(int contesto);
// The ini key of the context: "TIPOEC" followed by its digit.
QString ChiaveIniTipoEC(int contesto);
// The set as the set box gives it: its first 10 characters, trimmed.
QString NomeTipoEC(const QString& testo);

// True when the set means every category: blank, or "TUTT" followed by exactly one character.
bool TipoECTutto(const QString& insieme);
// The condition that restricts a category column to the set, with its bound value appended to
// valori; empty (and nothing appended) when the set means every category. It begins with
// " AND ", ready to follow a WHERE clause.
QString CondizioneTipoEC(const QString& insieme, const QString& colonnaCategoria, QVariantList& valori);

// The sets, distinct and in ascending order.
QStringList InsiemiTipoEC(EsitoDb* esito = nullptr);
// The categories of the set, in the order stored.
QStringList CategorieDelTipoEC(const QString& insieme);
// Every row of every set as (Codice, Categoria), before a set is chosen.
QList<QStringList> RigheTipoEC();

// One selectable category.
struct CategoriaSelezionabile {
    QString codice, tipo, totale, buoniCattivi;
};
// Sort columns of the selectable list.
enum class OrdineCategorie { Codice = 1, Tipo = 2, Totale = 3, BuoniCattivi = 4 };
// The categories of TabCategorie not in the set, by the column (then code ascending); the
// direction applies to the first key only.
QList<CategoriaSelezionabile> CategorieSelezionabili(const QString& insieme, OrdineCategorie ordine,
                                                     bool ascendente);

// Adds the categories to the set, in one transaction. A blank set adds nothing.
EsitoDb AggiungiCategorieTipoEC(const QString& insieme, const QStringList& categorie);
// Removes one category from the set.
EsitoDb RimuoviCategoriaTipoEC(const QString& insieme, const QString& categoria);
// Deletes every row of the set.
EsitoDb EliminaTipoEC(const QString& insieme);

// Makes the set current for the context: gTipoEC and the program ini key.
void ScegliTipoEC(int contesto, const QString& insieme);
