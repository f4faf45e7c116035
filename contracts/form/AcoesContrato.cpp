#include "contracts/form/AcoesContrato.h"
#include "core/Seletor.h"
#include "registries/enderecos/frmCadLogradouro.h"
#include "contracts/form/dialogos/frmMensagensNOVO.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/os/frmImpOS.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "registries/pessoas/frmUltimoDesejo.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace contrato {

void ConectaAcoesContrato(TfrmCadastroDeContrato *janela)
{
    auto *btn = new QPushButton(QStringLiteral("Últimos Desejos"), janela->TbsDadosPessoais);
    btn->setObjectName(QStringLiteral("btnUltimosDesejos"));
    if (QLayout *l = janela->TbsDadosPessoais->layout())
        l->addWidget(btn);
    QObject::connect(btn, &QPushButton::clicked, janela, [janela] {
        const bool juridica = janela->PgcPessoa->currentWidget() == janela->tbsPessoaJuridica;
        QLineEdit *nome = juridica ? janela->EdtPessoaJuridica : janela->EdtPessoaFisica;
        UltimosDesejos(janela->idPessoa, nome->text(), nome);
    });
    // A located contract shows its pending messages when it is opened.
    janela->ExibeMensagensContrato = [janela](int idContrato) { MostraMensagensDoContrato(idContrato, janela); };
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
    f->idPessoa = idPessoa;
    f->lblNmPessoa->setText(nmPessoa);
    Local->MostraForm(f, true);
}

int OSDoDependente(int idPessoa)
{
    return db::Volte(QStringLiteral("select coalesce(max(idOS), 0) as idOS from funOS"
                                    " where not flOSDeMembro and idFalecido = :id"),
                     QStringLiteral("idOS"), {{QStringLiteral("id"), idPessoa}})
        .toInt();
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

bool FilialPermiteCartaoComercial(int idFilial)
{
    db::Query q;
    q.setSQL(QStringLiteral("select idFilial,"
                            " current_date > cast(coalesce(dtLimitePermissao, localtimestamp) as date) as vencida"
                            " from tbgFilialCrtComercial where idFilial = :id"));
    q.bind(QStringLiteral("id"), idFilial);
    Local->SalvaTextoSQL(&q, QStringLiteral("MontaFilaisComercial.SQL"));
    q.open();
    if (q.isEmpty())
        return false;
    if (q.fieldByName(QStringLiteral("vencida")).asBoolean()) {
        db::executaProc(QStringLiteral("SPDtbgFilialCrtComercial"),
                        {{QStringLiteral("idFilial"), idFilial}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::InOut}});
        return false;
    }
    return true;
}

int EscolheLogradouroDoContrato(QWidget *origem, bool reside)
{
    return AbreSeletor(QStringLiteral("TfrmCadLogradouro"), origem, false, [reside](QWidget *w) {
        if (auto *l = qobject_cast<TfrmCadLogradouro *>(w)) {
            l->Altera = false;
            l->isCadastroContrato = reside;
        }
    });
}

} // namespace contrato
