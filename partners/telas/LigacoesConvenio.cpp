/*
 * Builds the argument lists with which the registries' pages call the procedures that add a link.
 * Both builders first let the user choose, in a register or in the priced-service dialog, and
 * return nullopt if he gives up, so the caller must test the result before calling anything.
 * Otherwise the list holds the inputs followed by two outputs, the new link's key and "Retorno".
 */
#include "partners/telas/LigacoesConvenio.h"

#include "core/Seletor.h"
#include "core/ui/FloatEdt.h"
#include "partners/telas/DialogosConveniado.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

// The page must not have a layout yet. The stretch comes first in the row, so buttons the caller
// adds end up on the right.
QHBoxLayout *PaginaDeLista(QWidget *p, QTreeWidget *lista)
{
    auto *v = new QVBoxLayout(p);
    v->addWidget(lista, 1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    v->addLayout(h);
    return h;
}

db::ArgProc RetornoDoConvenio() { return {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}; }

std::optional<QList<db::ArgProc>> LigacaoEscolhida(QWidget *dono, const QString &tela, const QString &campoEscolhido,
                                                   const QString &campoDono, int idDono, const QString &campoLigacao)
{
    const int escolhido = AbreSeletor(tela, dono, true);
    if (escolhido <= 0)
        return std::nullopt;
    return QList<db::ArgProc>{{campoEscolhido, escolhido}, {campoDono, idDono},
                              {campoLigacao, QVariant(), db::ParamDir::Out}, RetornoDoConvenio()};
}

std::optional<QList<db::ArgProc>> ServicoNovo(QWidget *dono, bool podeCadastrarServico, const QString &campoDono,
                                              int idDono, const QString &campoLigacao)
{
    // idServico stays 0, so the dialog opens for a new row with the service free to choose.
    TfrmEditaServico_Convenios dlg(dono);
    dlg.PodeCadastrarServico = podeCadastrarServico;
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return QList<db::ArgProc>{{QStringLiteral("idServico"), dlg.cmbServico->currentData()}, {campoDono, idDono},
                              {QStringLiteral("vlServico"), dlg.edtVlServico->Valor()},
                              {QStringLiteral("vlSemDesconto"), dlg.edtVlSemDesconto->Valor()},
                              {campoLigacao, QVariant(), db::ParamDir::Out}, RetornoDoConvenio()};
}
