#include "aftersales/telas/frmImpProdutividadeTeleMarketing.h"

#include "aftersales/relatorios/RelatoriosPosVenda.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpProdutividadeTeleMarketing);

namespace {

bool DataDaProdutividade(QLineEdit *edt, QDate &data)
{
    data = QDate::fromString(edt->text(), QStringLiteral("dd/MM/yyyy"));
    if (util::ValidaData(edt->text(), true) && data.isValid())
        return true;
    // The wrong field gets the focus.
    Local->MSG_OK(QStringLiteral("Data inválida, verifique"), false);
    edt->setFocus();
    return false;
}

} // namespace

TfrmImpProdutividadeTeleMarketing::TfrmImpProdutividadeTeleMarketing(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Impressão de Produtividade - TeleMarketing"), parent)
{
    edtInicio = NovaData("edtInicio", QStringLiteral("Vendas  De:"));
    edtFim = NovaData("edtFim", QStringLiteral("Até:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbUsuario = NovaLista("cbbUsuario", QStringLiteral("Atendente"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    setFixedSize(sizeHint());
}

void TfrmImpProdutividadeTeleMarketing::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QDate hoje = DataGuardada();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edtInicio->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    edtFim->setText(inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    const QVariantMap usu{{QStringLiteral("usu"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves({})},
                          {QStringLiteral("fa"), db::ArrayDeChaves({})}};
    Preenche(cbbRegional, aftersales::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
             QStringLiteral("-- TODAS AS REGIONAIS --"), usu);
    Preenche(cbbFilialAdm, aftersales::SqlFiliaisAdmVisiveis(true), QStringLiteral("idFilialAdministrativa"),
             QStringLiteral("nmFilialAdministrativa"), QStringLiteral("-- TODAS AS FILIAIS ADM. --"), usu);
    Preenche(cbbFilial, aftersales::SqlFiliaisVisiveis(true), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
             QStringLiteral("-- TODAS AS FILIAIS --"), usu);
    Preenche(cbbUsuario,
             QStringLiteral("select U.idUsuario as idPessoa, U.nmLogin || ' - ' || trim(U.nmUsuario) as Usuario"
                            "  from vwUsuario U order by U.nmLogin"),
             QStringLiteral("idPessoa"), QStringLiteral("Usuario"), QStringLiteral("-- TODOS OS USUÁRIOS --"));
}

void TfrmImpProdutividadeTeleMarketing::btnVisualizarClick()
{
    aftersales::FiltroProdutividade f;
    if (!DataDaProdutividade(edtInicio, f.inicio) || !DataDaProdutividade(edtFim, f.fim))
        return;
    f.idUsuario = Local->idUsuario;
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    f.idAtendente = ui::CbbChaveEscolhida(cbbUsuario);
    db::Query q;
    report::Report r;
    {
        Carregando espera(QStringLiteral("Gerando visualização...\rAguarde..."));
        aftersales::AbreProdutividade(q, f);
        if (!CarregaModelo(r, QStringLiteral("ProdutividadeTeleMarketing"), QStringLiteral("Analitico"), q))
            return;
        r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Venda De: ") + edtInicio->text() + QStringLiteral(" Até ") + edtFim->text());
        r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cbbRegional->currentText());
        r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial Adm: ") + cbbFilialAdm->currentText());
        r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
        r.setVariable(QStringLiteral("Funcionario"), QStringLiteral("Usuário: ") + cbbUsuario->currentText());
    }
    Mostra(r);
}
