/*
 * Previews the payment statement of a single contract. Showing the form opens the contract picker
 * at once; the picked id is kept in idContrato, and MontaContrato uses it to display the
 * contract's code and holder. btnVisualizarClick reads the due-month and payment-date ranges,
 * refuses an inverted one, then opens the query and hands it to the template.
 */
#include "reports/telas/frmImpExtratoDePagamento.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/util/Periodo.h"
#include "reports/relatorios/RelatoriosGerenciais.h"
#include "reports/telas/EscolhaDeContrato.h"

#include <QFormLayout>
#include <tuple>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpExtratoDePagamento);

TfrmImpExtratoDePagamento::TfrmImpExtratoDePagamento(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Extrato de Pagamento"), parent)
{
    lblCdContrato = new QLabel(this);
    lblCdContrato->setObjectName(QStringLiteral("lblCdContrato"));
    filtros->addRow(QStringLiteral("Contrato:"), lblCdContrato);
    lblNmPessoa = new QLabel(this);
    lblNmPessoa->setObjectName(QStringLiteral("lblNmPessoa"));
    lblNmPessoa->setMinimumWidth(320);
    filtros->addRow(QStringLiteral("Titular:"), lblNmPessoa);
    edtDtVencimentoIni = NovaCompetencia("edtDtVencimentoIni", QStringLiteral("Competência de"));
    edtDtVencimentoFim = NovaCompetencia("edtDtVencimentoFim", QStringLiteral("Até"));
    edtDtPagamentoIni = NovaData("edtDtPagamentoIni", QStringLiteral("Pagamento de"));
    edtDtPagamentoFim = NovaData("edtDtPagamentoFim", QStringLiteral("Até"));
    btnOutroContrato = NovoBotao("btnOutroContrato", QStringLiteral("Outro Contrato"), [this] { btnOutroContratoClick(); });
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
}

void TfrmImpExtratoDePagamento::FormShow()
{
    TfrmImpContratoPai::FormShow();
    lblCdContrato->clear();
    lblNmPessoa->clear();
    // The form starts by asking for the contract, through the same path as the "Outro Contrato"
    // button. The labels are cleared first because a cancelled picker returns without touching
    // them.
    ExecutaAcao([this] { btnOutroContratoClick(); });
}

void TfrmImpExtratoDePagamento::btnOutroContratoClick()
{
    const int escolhido = gerenciais::EscolheContrato(this);
    if (escolhido <= 0)
        return;     // cancelled: the contract chosen before stays
    // The id must be stored before MontaContrato runs, as that method takes no argument and binds
    // the member.
    idContrato = escolhido;
    MontaContrato();
    edtDtVencimentoIni->setFocus();
}

void TfrmImpExtratoDePagamento::MontaContrato()
{
    // The inner join returns no row when the contract has no matching person in vwPessoa. Both
    // labels are then blanked, so they never keep the text of the contract shown before.
    db::Query q;
    q.setSQL(QStringLiteral("select C.cdContrato, P.nmPessoa as nmTitular from cntContrato C"
                            " join vwPessoa P on P.idPessoa = C.idPessoa where C.idContrato = :contrato"));
    q.bind(QStringLiteral("contrato"), idContrato);
    q.open();
    lblCdContrato->setText(q.isEmpty() ? QString() : q.value(QStringLiteral("cdContrato")).toString().trimmed());
    lblNmPessoa->setText(q.isEmpty() ? QString() : q.value(QStringLiteral("nmTitular")).toString().trimmed());
}

void TfrmImpExtratoDePagamento::btnVisualizarClick()
{
    gerenciais::FiltroExtrato f;
    f.idContrato = idContrato;
    // The chain stops at the first field refused, so the range test below only works on values
    // that all four readers accepted.
    if (!Competencia(edtDtVencimentoIni, QStringLiteral("A competência inicial digitada é inválida!"), f.vencimentoIni, false) ||
        !Competencia(edtDtVencimentoFim, QStringLiteral("A competência final digitada é inválida!"), f.vencimentoFim, false) ||
        !DataOpcional(edtDtPagamentoIni, QStringLiteral("O Pagamento inicial digitado é inválido!"), f.pagamentoIni) ||
        !DataOpcional(edtDtPagamentoFim, QStringLiteral("O Pagamento final digitado é inválido!"), f.pagamentoFim))
        return;
    // A period that ends before it starts selects nothing: refused before the report (a blank page otherwise).
    for (const auto &[ini, fim, edt] : {std::tuple{f.vencimentoIni, f.vencimentoFim, edtDtVencimentoIni},
                                        std::tuple{f.pagamentoIni, f.pagamentoFim, edtDtPagamentoIni}}) {
        // The due months are tested before the payment dates, and the first inverted range ends
        // the run. From 05/2024 to 03/2024, for example, the message appears and the focus goes to
        // the start of that range, with the payment dates not yet compared.
        if (util::PeriodoInvertido(ini, fim)) {
            Local->MSG_OK(util::MensagemPeriodoInvertido(), true);
            edt->setFocus();
            return;
        }
    }
    // Created only after the checks, so the notice is not up while a warning waits for the user.
    Carregando c(QStringLiteral("Gerando relatório...\nAguarde..."));
    // Declared before the report that reads from it, so it is destroyed later than the report.
    db::Query qryRelatorio;
    AbreConsulta(qryRelatorio, gerenciais::ConsultaExtrato(f), QStringLiteral("Extrato de Pagamento - MontaQry.SQL"));
    report::Report r;
    // The dataset name must match the one the template uses, and the query is already open when it
    // is handed over.
    if (!CarregaModelo(r, QStringLiteral("ExtratoDePagamento"), QStringLiteral("frxDBDataset1"), qryRelatorio))
        return;
    Mostra(r);
}
