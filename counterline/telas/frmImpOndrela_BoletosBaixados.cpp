/*
 * Turns the screen's controls into a filter for settled boletos, opens QRY with it and shows the
 * rows in a report. FormShow refills both branch lists and starts with the payment period on and
 * the credit period off; after that each check box switches its own pair of date fields.
 * Visualizar checks the dates of the ticked periods, opens the query, ties it to the report model
 * and writes the chosen filters into the report's variables. The bank group and the branch lists
 * are built by functions shared with the screen of unsettled boletos.
 */
#include "counterline/telas/frmImpOndrela_BoletosBaixados.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "counterline/boletos/RelatoriosOndrela.h"
#include "counterline/telas/frmImpOndrela_BoletosNaoBaixados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpOndrela_BoletosBaixados);

TfrmImpOndrela_BoletosBaixados::TfrmImpOndrela_BoletosBaixados(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Boletos baixados"), parent)
{
    setObjectName(QStringLiteral("frmImpOndrela_BoletosBaixados"));
    cmbFiliaisAdministrativas = NovaLista("cmbFiliaisAdministrativas", QStringLiteral("Filial Administrativa:"));
    cmbFiliais = NovaLista("cmbFiliais", QStringLiteral("Filial:"));
    rbTodos = NovoFiltroDoBanco(this, filtros, &rbBradesco, &rbItau);
    chbDataPagamento = new QCheckBox(QStringLiteral("Filtrar por Data de Pagamento"), this);
    chbDataPagamento->setObjectName(QStringLiteral("chbDataPagamento"));
    filtros->addRow(chbDataPagamento);
    edtDtIniPagamento = NovaData("edtDtIniPagamento", QStringLiteral("Data Inicial:"));
    edtDtFimPagamento = NovaData("edtDtFimPagamento", QStringLiteral("Data Final:"));
    chbDataCredito = new QCheckBox(QStringLiteral("Filtrar por Data de Crédito"), this);
    chbDataCredito->setObjectName(QStringLiteral("chbDataCredito"));
    filtros->addRow(chbDataCredito);
    edtDtIniCredito = NovaData("edtDtIniCredito", QStringLiteral("Data Inicial:"));
    edtDtFimCredito = NovaData("edtDtFimCredito", QStringLiteral("Data Final:"));
    btnVisualizar = NovoBotao("btnVisualizar", QStringLiteral("Visualizar"), [this] { btnVisualizarClick(); });
    connect(chbDataPagamento, &QCheckBox::toggled, this, [this](bool on) {
        edtDtIniPagamento->setEnabled(on);
        edtDtFimPagamento->setEnabled(on);
    });
    connect(chbDataCredito, &QCheckBox::toggled, this, [this](bool on) {
        edtDtIniCredito->setEnabled(on);
        edtDtFimCredito->setEnabled(on);
    });
    // The activated signal comes from a choice by the user, not from filling the list in code, so
    // FormShow has to fill the branch list itself. Picking an administrative branch whose data is
    // 7 reloads the second list with the branches of 7.
    connect(cmbFiliaisAdministrativas, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] { PreencheFiliaisOndrela(cmbFiliais, cmbFiliaisAdministrativas->currentData().toInt()); });
    });
}

void TfrmImpOndrela_BoletosBaixados::FormShow()
{
    TfrmImpContratoPai::FormShow();
    PreencheFiliaisAdmOndrela(cmbFiliaisAdministrativas);
    // 0 stands for no administrative branch in particular, which matches the first entry just
    // selected in the other list.
    PreencheFiliaisOndrela(cmbFiliais, 0);
    const QString hoje = DataGuardada().toString(QStringLiteral("dd/MM/yyyy"));
    edtDtIniPagamento->setText(hoje);
    edtDtFimPagamento->setText(hoje);
    // The box starts unticked, so on the first show this emits toggled and enables the payment
    // dates.
    chbDataPagamento->setChecked(true);
    chbDataCredito->setChecked(false);
    // Unticking a box that is already unticked emits no signal, so the credit fields are disabled
    // by hand; without this they would be editable on the first show.
    edtDtIniCredito->setEnabled(false);
    edtDtFimCredito->setEnabled(false);
}

void TfrmImpOndrela_BoletosBaixados::btnVisualizarClick()
{
    ondrela::FiltroBoletosOndrela f;
    f.porPagamento = chbDataPagamento->isChecked();
    f.porCredito = chbDataCredito->isChecked();
    // The dates of an unticked period are not looked at, so bad text there does not block the
    // report. The first date refused ends the click before the query is opened.
    if (f.porPagamento
        && (!Data(edtDtIniPagamento, QStringLiteral("A Data Inicial de Pagamento digitada é inválida!"), f.inicioPagamento)
            || !Data(edtDtFimPagamento, QStringLiteral("A Data Final de Pagamento digitada é inválida!"), f.fimPagamento)))
        return;
    if (f.porCredito
        && (!Data(edtDtIniCredito, QStringLiteral("A Data Inicial de Crédito digitada é inválida!"), f.inicioCredito)
            || !Data(edtDtFimCredito, QStringLiteral("A Data Final de Crédito digitada é inválida!"), f.fimCredito)))
        return;
    f.idUsuario = Local->idUsuario;
    // The "all" entries of both lists carry 0 as their data, so 0 in these two fields means no
    // choice of branch.
    f.idFilialAdm = cmbFiliaisAdministrativas->currentData().toInt();
    f.idFilial = cmbFiliais->currentData().toInt();
    f.banco = rbBradesco->isChecked() ? ondrela::BancoFiltro::Bradesco
              : rbItau->isChecked()   ? ondrela::BancoFiltro::Itau
                                      : ondrela::BancoFiltro::Todos;
    // QRY is a member, so the opened rows outlive this method; the next click opens it again with
    // a new filter.
    ondrela::AbreBoletosBaixados(QRY, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("Ondrela_BoletosBaixados"), QStringLiteral("frxDBDataset1"), QRY))
        return;
    // The variables can be set only after CarregaModelo has filled the report. An unused period is
    // named as such, so the printout shows which of the two dates limited the rows.
    r.setVariable(QStringLiteral("PeriodoPagamento"),
                  f.porPagamento ? QStringLiteral("Pagamento: de ") + edtDtIniPagamento->text() + QStringLiteral(" a ")
                                       + edtDtFimPagamento->text()
                                 : QStringLiteral("Pagamento: Não Utilizado "));
    r.setVariable(QStringLiteral("PeriodoCredito"),
                  f.porCredito ? QStringLiteral("Crédito: de ") + edtDtIniCredito->text() + QStringLiteral(" a ")
                                     + edtDtFimCredito->text()
                               : QStringLiteral("Crédito: Não Utilizado "));
    r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("FILIAL ADM: ") + cmbFiliaisAdministrativas->currentText());
    // With the first entry selected this prints its caption, "FILIAL ADM: -- TODAS AS FILIAIS
    // ADMINISTRATIVAS --".
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("FILIAL: ") + cmbFiliais->currentText());
    Mostra(r);
}
