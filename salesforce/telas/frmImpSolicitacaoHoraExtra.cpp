/*
 * Collects filters for overtime requests and previews the matching ones as a report. FormShow
 * fills the lists and proposes the current month. Choosing a regional or an administrative branch
 * rebuilds the lists below it, so the branches on offer stay within the choices above.
 * btnVisualizaClick copies the chosen keys and dates into a FiltroSolicitacoes, opens QRY with it
 * and passes that open query to the report model. In the branch queries a key of 0 means no
 * restriction.
 */
#include "salesforce/telas/frmImpSolicitacaoHoraExtra.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "salesforce/expediente/RelatoriosExpediente.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpSolicitacaoHoraExtra);

TfrmImpSolicitacaoHoraExtra::TfrmImpSolicitacaoHoraExtra(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Solicitações de Hora Extra"), parent)
{
    setObjectName(QStringLiteral("frmImpSolicitacaoHoraExtra"));
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional:"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial:"));
    cbbStatus = NovaLista("cbbStatus", QStringLiteral("Status:"));
    cbbUsuario = NovaLista("cbbUsuario", QStringLiteral("Usuário Solicita:"));
    EdtDtIni = NovaData("EdtDtIni", QStringLiteral("Solicitações De"));
    EdtDtFim = NovaData("EdtDtFim", QStringLiteral("Ate"));
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
    // QComboBox emits activated only when the user picks an entry, not when code refills the list.
    // MontaFiliaisAdm therefore has to call MontaFiliais itself; this connection would not pass
    // the change down.
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliaisAdm(); }); });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFiliais(); }); });
}

void TfrmImpSolicitacaoHoraExtra::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // A null flDesativada counts as active, because coalesce turns it into false. This list has to
    // be filled before MontaFiliaisAdm runs, since that method reads the chosen regional.
    Preenche(cbbRegional, QStringLiteral("select R.idRegional, R.nmRegional from tbgRegional R where not coalesce(R.flDesativada, false) order by R.nmRegional"),
             QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QStringLiteral("--TODAS AS REGIONAIS"));
    MontaFiliaisAdm();
    Preenche(cbbStatus, QStringLiteral("select H.idStatus, H.nmStatus from tbgStatusSolicitacaoHoraExtra H order by H.nmStatus"),
             QStringLiteral("idStatus"), QStringLiteral("nmStatus"), QStringLiteral("--TODOS OS STATUS"));
    // Only users without an inactivation date are offered. They are sorted by nmLogin although the
    // visible text is Usuario.
    Preenche(cbbUsuario, QStringLiteral("select H.idUsuario, H.Usuario from vwUsuario H where H.dtInativo is null order by H.nmLogin"),
             QStringLiteral("idUsuario"), QStringLiteral("Usuario"), QStringLiteral("--TODOS OS USUÁRIOS"));
    // Proposes the whole current month. With 15/02/2024 as the date, primeiro is 01/02/2024;
    // adding a month gives 01/03/2024 and stepping back a day gives 29/02/2024, so month lengths
    // and leap years need no special case.
    const QDate hoje = DataGuardada();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    EdtDtIni->setText(primeiro.toString(QStringLiteral("dd/MM/yyyy")));
    EdtDtFim->setText(primeiro.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

// Rebuilds the administrative branches for the chosen regional, then the branches. The order
// matters: MontaFiliais reads the key chosen in cbbFilialAdm, which must already come from the new
// list.
void TfrmImpSolicitacaoHoraExtra::MontaFiliaisAdm()
{
    Preenche(cbbFilialAdm,
             QStringLiteral("select F.idFilialAdministrativa, F.nmFilialAdministrativa from tbgFilialAdministrativa F"
                            " where not coalesce(F.flDesativada, false) and (:regional = 0 or F.idRegional = :regional)"
                            " order by F.nmFilialAdministrativa"),
             QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"), QStringLiteral("--TODAS AS FILIAIS ADM"),
             {{QStringLiteral("regional"), ui::CbbChaveEscolhida(cbbRegional)}});
    MontaFiliais();
}

// Both conditions apply together, and each one drops out when its key is 0. With regional 3 and
// administrative branch 0, the list holds every active branch of regional 3.
void TfrmImpSolicitacaoHoraExtra::MontaFiliais()
{
    Preenche(cbbFilial,
             QStringLiteral("select H.idFilial, H.nmFilial from tbgFilial H"
                            " where not coalesce(H.flDesativada, false) and (:regional = 0 or H.idRegional = :regional)"
                            "   and (:filialAdm = 0 or H.idFilialAdministrativa = :filialAdm) order by H.nmFilial"),
             QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("--TODAS AS FILIAIS"),
             {{QStringLiteral("regional"), ui::CbbChaveEscolhida(cbbRegional)},
              {QStringLiteral("filialAdm"), ui::CbbChaveEscolhida(cbbFilialAdm)}});
}

void TfrmImpSolicitacaoHoraExtra::btnVisualizaClick()
{
    QDate ini, fim;
    // The || stops at the first date that fails, so the user gets one message at a time and the
    // final date is not examined until the initial one is accepted.
    if (!Data(EdtDtIni, QStringLiteral("Informe a Data Inicial"), ini) || !Data(EdtDtFim, QStringLiteral("Informe a Data Final"), fim))
        return;
    Carregando c(QStringLiteral("Gerando visualização...\rAguarde..."));
    expediente::FiltroSolicitacoes f;
    // idUsuario is the logged-in user, while idUsuarioSolicita further down is the requester
    // picked in the list. Swapping them would change whose requests are looked up.
    f.idUsuario = Local->idUsuario;
    f.inicio = ini;
    f.fim = fim;
    f.idRegional = ui::CbbChaveEscolhida(cbbRegional);
    f.idFilialAdm = ui::CbbChaveEscolhida(cbbFilialAdm);
    f.idFilial = ui::CbbChaveEscolhida(cbbFilial);
    f.idStatus = ui::CbbChaveEscolhida(cbbStatus);
    f.idUsuarioSolicita = ui::CbbChaveEscolhida(cbbUsuario);
    // QRY must be open before CarregaModelo receives it as the data of the report. If the model
    // does not load, the method returns without a preview.
    expediente::AbreSolicitacoes(QRY, f);
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("SolicitacaoHoraExtra"), QStringLiteral("Listagem"), QRY))
        return;
    // The headings repeat the visible text of the lists and date fields, so an unfiltered report
    // prints the entry itself, such as "Regional: --TODAS AS REGIONAIS". They have to be set
    // before Mostra displays the report.
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cbbRegional->currentText());
    r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial Adm: ") + cbbFilialAdm->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial: ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Status"), QStringLiteral("Status: ") + cbbStatus->currentText());
    r.setVariable(QStringLiteral("Funcionario"), QStringLiteral("Usuário: ") + cbbUsuario->currentText());
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Período De: ") + EdtDtIni->text() + QStringLiteral(" Até ") + EdtDtFim->text());
    Mostra(r);
}
