#include "aftersales/telas/frmImpNotasAtendimento.h"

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

QV_REGISTRA_TELA(TfrmImpNotasAtendimento);

namespace {

bool DataDaNota(QLineEdit *edt, const QString &mensagem, QDate &data)
{
    data = QDate::fromString(edt->text(), QStringLiteral("dd/MM/yyyy"));
    if (util::ValidaData(edt->text(), true) && data.isValid())
        return true;
    Local->MSG_OK(mensagem, false);
    edt->setFocus();
    return false;
}

} // namespace

TfrmImpNotasAtendimento::TfrmImpNotasAtendimento(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Notas Atendimento - Pós Venda"), parent)
{
    edtInicio = NovaData("edtInicio", QStringLiteral("Vendas  De:"));
    edtFim = NovaData("edtFim", QStringLiteral("Até:"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbFuncionario = NovaLista("cbbFuncionario", QStringLiteral("Funcionário"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    setFixedSize(sizeHint());
}

void TfrmImpNotasAtendimento::FormShow()
{
    TfrmImpContratoPai::FormShow();
    const QDate hoje = DataGuardada();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edtInicio->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    edtFim->setText(inicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    // Filled once: choosing a regional narrows nothing.
    const QVariantMap usu{{QStringLiteral("usu"), Local->idUsuario}, {QStringLiteral("reg"), db::ArrayDeChaves({})},
                          {QStringLiteral("fa"), db::ArrayDeChaves({})}};
    Preenche(cbbRegional, aftersales::SqlRegionaisVisiveis(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"),
             QStringLiteral("-- TODAS AS REGIONAIS --"), usu);
    Preenche(cbbFilialAdm, aftersales::SqlFiliaisAdmVisiveis(false), QStringLiteral("idFilialAdministrativa"),
             QStringLiteral("nmFilialAdministrativa"), QStringLiteral("-- TODAS AS FILIAIS ADM. --"), usu);
    Preenche(cbbFilial, aftersales::SqlFiliaisVisiveis(true), QStringLiteral("idFilial"), QStringLiteral("nmFilial"),
             QStringLiteral("-- TODAS AS FILIAIS --"), usu);
    Preenche(cbbFuncionario,
             QStringLiteral("select idFuncionario, trim(nmFuncionario) as nmFuncionario from dbFolha.folFuncionario"
                            " order by nmFuncionario"),
             QStringLiteral("idFuncionario"), QStringLiteral("nmFuncionario"), QStringLiteral("-- TODOS OS FUNCIONÁRIOS --"));
}

void TfrmImpNotasAtendimento::btnVisualizarClick()
{
    aftersales::FiltroNotas f;
    if (!DataDaNota(edtInicio, QStringLiteral("Data Incial inválida, verifique"), f.inicio)
        || !DataDaNota(edtFim, QStringLiteral("Data Final inválida, verifique"), f.fim))
        return;
    f.idUsuario = Local->idUsuario;
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    f.idFuncionario = ui::CbbChaveEscolhida(cbbFuncionario);
    db::Query detalhe, resumo;
    report::Report r;
    {
        Carregando espera(QStringLiteral("Gerando visualização...\rAguarde..."));
        aftersales::AbreNotas(detalhe, f);
        aftersales::AbreResumoNotas(resumo, f);
        if (!CarregaModelo(r, QStringLiteral("AtendimentosPosVendaNotas"), QStringLiteral("Analitico"), detalhe))
            return;
        r.setDataset(QStringLiteral("Resumo"), &resumo);
        r.setVariable(QStringLiteral("Periodo"), QStringLiteral("De: ") + edtInicio->text() + QStringLiteral(" até ") + edtFim->text());
        r.setVariable(QStringLiteral("Regional"), cbbRegional->currentText());
        r.setVariable(QStringLiteral("FilialAdm"), cbbFilialAdm->currentText());
        r.setVariable(QStringLiteral("Filial"), cbbFilial->currentText());
        r.setVariable(QStringLiteral("Funcionario"), cbbFuncionario->currentText());
    }
    Mostra(r);
}
