#pragma once
// What the partner and professional registries share on their detail pages: a page of a list with its
// buttons below, the procedures' "Retorno", and the arguments of a new link (a picked record, or a priced
// service typed in its dialog) to the registry's row.
#include "core/db/StoredProc.h"

#include <QList>
#include <QString>

#include <optional>

class QHBoxLayout;
class QTreeWidget;
class QWidget;

// A page with its list above and its buttons in a row below; returns the row.
QHBoxLayout *PaginaDeLista(QWidget *p, QTreeWidget *lista);
// The procedures' "Retorno" output.
db::ArgProc RetornoDoConvenio();
// Picks a record on the register `tela`; the arguments that link it as `campoEscolhido` to the row
// `idDono` (as `campoDono`), the new link's key coming back as `campoLigacao`. Nothing picked: nullopt.
std::optional<QList<db::ArgProc>> LigacaoEscolhida(QWidget *dono, const QString &tela, const QString &campoEscolhido,
                                                   const QString &campoDono, int idDono, const QString &campoLigacao);
// The priced-service dialog (its register button when `podeCadastrarServico`); the arguments that add the
// service with its values to the row `idDono` (as `campoDono`), the new link's key coming back as
// `campoLigacao`. Cancelled: nullopt.
std::optional<QList<db::ArgProc>> ServicoNovo(QWidget *dono, bool podeCadastrarServico, const QString &campoDono,
                                              int idDono, const QString &campoLigacao);
