/*
 * Opens the dialogs and previews that belong to the contract window: last wishes, a dependant's
 * service order and the street picker. Each function checks the id it needs before opening
 * anything, and tells the user when it is missing.
 */
#include "contracts/form/AcoesContrato.h"
#include "contracts/contrato/RegrasContrato.h"
#include "core/Seletor.h"
#include "registries/enderecos/frmCadLogradouro.h"
#include "contracts/os/frmImpOS.h"
#include "core/Local.h"
#include "registries/pessoas/frmUltimoDesejo.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace contrato {

void ConectaUltimosDesejos(QWidget *paginaTitular, std::function<std::pair<int, QLineEdit *>()> titular)
{
    auto *btn = new QPushButton(QStringLiteral("Últimos Desejos"), paginaTitular);
    btn->setObjectName(QStringLiteral("btnUltimosDesejos"));
    // A page without a layout still gets the button as its child, only not placed by a layout.
    if (QLayout *l = paginaTitular->layout())
        l->addWidget(btn);
    // `titular` is called at each click, so the id and the name follow the holder page then in
    // front. With the page as context object, the connection ends when the page is destroyed.
    QObject::connect(btn, &QPushButton::clicked, paginaTitular, [titular = std::move(titular)] {
        const auto [idPessoa, nome] = titular();
        UltimosDesejos(idPessoa, nome->text(), nome);
    });
}

void UltimosDesejos(int idPessoa, const QString &nmPessoa, QWidget *campoTitular)
{
    if (idPessoa == 0) {
        Local->MSG_OK(QStringLiteral("Localize ou inclua o Titular antes de poder definir os seus últimos desejos."), true);
        if (campoTitular && campoTitular->isEnabled())
            campoTitular->setFocus();
        return;
    }
    auto *f = new TfrmUltimoDesejo;
    // The person and the name are set before MostraForm, so the dialog already has them when it is
    // shown.
    f->idPessoa = idPessoa;
    f->lblNmPessoa->setText(nmPessoa);
    Local->MostraForm(f, true);
}

void MostraOSDoDependente(int idPessoa, QWidget *origem, QWidget *lista)
{
    if (idPessoa <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Dependentes pra visualizar a OS!"));
        if (lista)
            lista->setFocus();
        return;
    }
    const int idOS = OSDoDependente(idPessoa);
    if (idOS == 0) {
        Local->MSG_OK(QStringLiteral("Nenhuma OS encontrada para o dependente selecionado!"));
        return;
    }
    TfrmImpOS::VisualizaOS(origem, idOS);
}

int EscolheLogradouroDoContrato(QWidget *origem, bool reside)
{
    return AbreSeletor(QStringLiteral("TfrmCadLogradouro"), origem, false, [reside](QWidget *w) {
        if (auto *l = qobject_cast<TfrmCadLogradouro *>(w)) {
            // Both addresses turn alteration off; only the residence sets isCadastroContrato.
            l->Altera = false;
            l->isCadastroContrato = reside;
        }
    });
}

} // namespace contrato
