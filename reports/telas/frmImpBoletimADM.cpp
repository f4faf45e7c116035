#include "reports/telas/frmImpBoletimADM.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"
#include "reports/boletim/Boletim.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QV_REGISTRA_TELA(TfrmImpBoletimADM);

TfrmImpBoletimADM::TfrmImpBoletimADM(QWidget *parent) : TfrmImpContratoPai(QStringLiteral("Boletim ADM"), parent)
{
    rgBoletim = new TRadioGrupo(QStringLiteral("Boletim"),
                                {QStringLiteral("Pós Venda"), QStringLiteral("Pós OS"), QStringLiteral("Pós Venda Óticas")}, this);
    rgBoletim->setObjectName(QStringLiteral("rgBoletim"));
    rgBoletim->setColunas(3);
    rgBoletim->setItemIndex(0);
    filtros->addRow(rgBoletim);
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilialAdm = NovaLista("cbbFilialAdm", QStringLiteral("Filial Administrativa"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    rggrupo = new TRadioGrupo(QStringLiteral("Agrupar Por"),
                              {QStringLiteral("Regional"), QStringLiteral("Filial Administrativa"), QStringLiteral("Filial")}, this);
    rggrupo->setObjectName(QStringLiteral("rggrupo"));
    rggrupo->setColunas(3);
    rggrupo->setItemIndex(0);
    filtros->addRow(rggrupo);
    EdtDtIni = NovaCompetencia("EdtDtIni", QStringLiteral("Competência"));
    btnVisualiza = NovoBotao("btnVisualiza", QStringLiteral("&Visualiza"), [this] { btnVisualizaClick(); });
    connect(rgBoletim, &TRadioGrupo::clicado, this, [this] {
        ExecutaAcao([this] { MontaRegional(); MontaFilialAdm(); MontaFilial(); });
    });
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, [this] {
        ExecutaAcao([this] { MontaFilialAdm(); MontaFilial(); });
    });
    connect(cbbFilialAdm, QOverload<int>::of(&QComboBox::activated), this, [this] { ExecutaAcao([this] { MontaFilial(); }); });
}

bool TfrmImpBoletimADM::eOtica() const { return rgBoletim->itemIndex() == 2; }

void TfrmImpBoletimADM::FormShow()
{
    TfrmImpContratoPai::FormShow();
    EdtDtIni->setText(DataGuardada().toString(QStringLiteral("MM/yyyy")));
    MontaRegional();
    MontaFilialAdm();
    MontaFilial();
}

void TfrmImpBoletimADM::MontaRegional()
{
    if (eOtica())
        Preenche(cbbRegional, QStringLiteral("select idRegiao, trim(nmRegiao) as nmRegiao from dbComercial.tbgRegiao order by nmRegiao"),
                 QStringLiteral("idRegiao"), QStringLiteral("nmRegiao"), QStringLiteral("-- TODAS AS REGIONAIS --"));
    else
        PreencheRegionaisVisiveis(cbbRegional, QStringLiteral("-- TODAS AS REGIONAIS --"));
}

void TfrmImpBoletimADM::MontaFilialAdm()
{
    const int regional = ui::CbbChaveEscolhida(cbbRegional);
    if (eOtica())
        Preenche(cbbFilialAdm, QStringLiteral("select idLoja, trim(nmLoja) as nmLoja from dbComercial.tbgLoja"
                                              " where (:reg = 0 or idRegiao = :reg) order by nmLoja"),
                 QStringLiteral("idLoja"), QStringLiteral("nmLoja"), QStringLiteral("-- TODAS AS LOJAS --"),
                 {{QStringLiteral("reg"), regional}});
    else
        PreencheFiliaisAdmVisiveis(cbbFilialAdm, QStringLiteral("-- TODAS AS FILIAIS ADM --"), regional);
}

void TfrmImpBoletimADM::MontaFilial()
{
    const int regional = ui::CbbChaveEscolhida(cbbRegional), adm = ui::CbbChaveEscolhida(cbbFilialAdm);
    if (eOtica())
        Preenche(cbbFilial, QStringLiteral("select U.idUnidade, trim(U.nmUnidade) as nmUnidade from dbComercial.tbgUnidade U"
                                           " join dbComercial.tbgLoja L on L.idLoja = U.idLoja"
                                           " where (:reg = 0 or L.idRegiao = :reg) and (:loja = 0 or L.idLoja = :loja)"
                                           " order by U.nmUnidade"),
                 QStringLiteral("idUnidade"), QStringLiteral("nmUnidade"), QStringLiteral("-- TODAS AS UNIDADES --"),
                 {{QStringLiteral("reg"), regional}, {QStringLiteral("loja"), adm}});
    else
        PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("-- TODAS AS FILIAIS --"), regional, adm);
}

void TfrmImpBoletimADM::btnVisualizaClick()
{
    boletim::mensal::Filtro f;
    if (!boletim::mensal::Competencia(EdtDtIni->text(), f.mes)) {
        Local->MSG_OK(QStringLiteral("Competência inválida, verifique"));
        EdtDtIni->setFocus();
        return;
    }
    f.idUsuario = Local->idUsuario;
    f.agrupamento = rggrupo->itemIndex();
    LeLocaisEscolhidos(f, cbbRegional, cbbFilialAdm, cbbFilial);
    report::Report r;
    const auto liga = [&](const char *nome, db::Query &q) { r.setDataset(QString::fromLatin1(nome), &q); };
    switch (rgBoletim->itemIndex()) {
    case 0:
        AbreConsulta(qryTabelas, boletim::mensal::ListaTabela(f));
        AbreConsulta(qryRejeicoes, boletim::mensal::RankRejeicao(f));
        AbreConsulta(qryStatus, boletim::mensal::RankStatus(f));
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
    r.setVariable(QStringLiteral("Periodo"), QStringLiteral("Competência: ") + EdtDtIni->text());
    r.setVariable(QStringLiteral("Regional"), QStringLiteral("Regional: ") + cbbRegional->currentText());
    r.setVariable(QStringLiteral("FilialAdm"), QStringLiteral("Filial ADM : ") + cbbFilialAdm->currentText());
    r.setVariable(QStringLiteral("Filial"), QStringLiteral("Filial : ") + cbbFilial->currentText());
    r.setVariable(QStringLiteral("Tipo"), rggrupo->botao(rggrupo->itemIndex())->text());
    Mostra(r);
}
