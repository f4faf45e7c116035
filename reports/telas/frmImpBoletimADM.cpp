/*
 * Prints one of three monthly bulletins for a chosen month and place. The selected type decides
 * which queries are opened, which layout is loaded and under which names the queries are attached;
 * the month, grouping and place filter are common to all three. Each case keeps the same order:
 * open the queries, load the layout, link the datasets, after which the shared tail adds the
 * heading and shows the report.
 */
#include "reports/telas/frmImpBoletimADM.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/RadioGrupo.h"
#include "reports/boletim/Boletim.h"

#include <QLineEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmImpBoletimADM);

TfrmImpBoletimADM::TfrmImpBoletimADM(QWidget *parent)
    : TfrmImpBoletimBase(QStringLiteral("Boletim ADM"),
                         {QStringLiteral("Pós Venda"), QStringLiteral("Pós OS"), QStringLiteral("Pós Venda Óticas")}, parent)
{
    CriaAgrupamento();
    EdtDtIni = NovaCompetencia("EdtDtIni", QStringLiteral("Competência"));
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
    // The place lists are refilled whenever another bulletin type is clicked, as well as on
    // showing.
    connect(rgBoletim, &TRadioGrupo::clicado, this, [this] { ExecutaAcao([this] { MontaLocais(); }); });
}

void TfrmImpBoletimADM::FormShow()
{
    TfrmImpContratoPai::FormShow();
    EdtDtIni->setText(DataGuardada().toString(QStringLiteral("MM/yyyy")));
    MontaLocais();
}

void TfrmImpBoletimADM::btnVisualizaClick()
{
    boletim::mensal::Filtro f;
    // The text is parsed straight into the filter's month; on failure the focus returns to the
    // edit and no query runs.
    if (!boletim::mensal::Competencia(EdtDtIni->text(), f.mes)) {
        Local->MSG_OK(QStringLiteral("Competência inválida, verifique"));
        EdtDtIni->setFocus();
        return;
    }
    f.idUsuario = Local->idUsuario;
    f.agrupamento = rggrupo->itemIndex();
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    report::Report r;
    // Hands the report the query's address, not a copy. The queries are declared outside this
    // method, so they are still there while the report reads them.
    const auto liga = [&](const char *nome, db::Query &q) { r.setDataset(QString::fromLatin1(nome), &q); };
    // The indexes follow the captions given in the constructor: 0 is "Pós Venda", 1 is "Pós OS",
    // and "Pós Venda Óticas", at 2, takes the default. Reordering the captions means reordering
    // the cases.
    switch (rgBoletim->itemIndex()) {
    case 0:
        AbreConsulta(qryTabelas, boletim::mensal::ListaTabela(f));
        AbreConsulta(qryRejeicoes, boletim::mensal::RankRejeicao(f));
        AbreConsulta(qryStatus, boletim::mensal::RankStatus(f));
        // A layout that does not load ends the method before anything is linked or shown.
        if (!Local->CarregaRelatorio(QStringLiteral("BoletimPosVenda"), r))
            return;
        liga("ListaTabela", qryTabelas);
        liga("RankRejeicao", qryRejeicoes);
        liga("RankStatus", qryStatus);
        break;
    case 1:
        AbreConsulta(qryDadosOS, boletim::mensal::ListaRegionaisOS(f), QStringLiteral("RUZ_BoletimRUZ_MontaInformacoesPOSOS.SQL"));
        AbreConsulta(qryListaRejeicaoOS, boletim::mensal::ListaTipoRejeicaoOS(f),
                     QStringLiteral("RUZ_BoletimRUZ_MontaTipoRejeicaoOS.SQL"));
        if (!Local->CarregaRelatorio(QStringLiteral("BoletimPosOS"), r))
            return;
        liga("ListaRegionaisOS", qryDadosOS);
        liga("ListaTipoRejeicaoOS", qryListaRejeicaoOS);
        break;
    default:
        AbreConsulta(qryOticaDados, boletim::mensal::DadosOtica(f));
        AbreConsulta(qryOticaRejeicaoDados, boletim::mensal::RejeicoesOtica(f));
        if (!Local->CarregaRelatorio(QStringLiteral("BoletimPosVendaOtica"), r))
            return;
        liga("DadosOtica", qryOticaDados);
        liga("RejeicoesOtica", qryOticaRejeicaoDados);
        break;
    }
    Variaveis(r, QStringLiteral("Competência: ") + EdtDtIni->text(), false);
    Mostra(r);
}
