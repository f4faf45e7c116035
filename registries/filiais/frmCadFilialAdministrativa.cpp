#include "registries/filiais/frmCadFilialAdministrativa.h"
#include "core/Seletor.h"
#include "registries/comum/Rotinas.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ListaCadastro.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmCadFilialAdministrativa);

TfrmCadFilialAdministrativa::TfrmCadFilialAdministrativa(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadFilialAdministrativa"));
    AplicaMetadados(this);
    DefineTabela(QStringLiteral("tbgFilialAdministrativa"), QStringLiteral("idFilialAdministrativa"));
    cmbLocalizaPor->addItems({QStringLiteral("Filial Administrativa"), QStringLiteral("Empresa"), QStringLiteral("Regional"),
                              QStringLiteral("Coordenador")});
    auto *f = new QFormLayout(tbsDados);
    edtNome = new QLineEdit(tbsDados);
    edtNome->setMaxLength(90);
    auto linha = [this](QComboBox *&c, QToolButton *&b) {
        c = new QComboBox(tbsDados);
        b = new QToolButton(tbsDados);
        b->setText(QStringLiteral("..."));
        auto *h = new QHBoxLayout;
        h->addWidget(c, 1);
        h->addWidget(b);
        return h;
    };
    f->addRow(QStringLiteral("Nome da Filial Administrativa"), edtNome);
    f->addRow(QStringLiteral("Coordenador"), linha(cmbCoordenador, btnCoordenador));
    f->addRow(QStringLiteral("Regional"), linha(cmbRegional, btnRegional));
    f->addRow(QStringLiteral("Empresa"), linha(cmbEmpresa, btnEmpresa));
    chkDesativada = new QCheckBox(QStringLiteral("Desativada"), tbsDados);
    f->addRow(chkDesativada);
    for (auto *sp : {&SPI, &SPU}) {
        sp->addParam(QStringLiteral("idFilialAdministrativa"), sp == &SPI ? db::ParamDir::InOut : db::ParamDir::In);
        for (const char *p : {"nmFilialAdministrativa", "idCoordenador", "idRegional", "idEmpresa", "flDesativada"})
            sp->addParam(QLatin1String(p));
        sp->addParam(QStringLiteral("Retorno"), sp == &SPI ? db::ParamDir::InOut : db::ParamDir::Out);
    }
    SPI.setProcName(QStringLiteral("SPItbgFilialAdministrativa2"));
    SPU.setProcName(QStringLiteral("SPUtbgFilialAdministrativa2"));
    SPD.setProcName(QStringLiteral("SPDtbgFilialAdministrativa"));
    SPD.addParam(QStringLiteral("idFilialAdministrativa")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    auto escolhe = [this](const QString &classe, int &estado) {
        const int id = AbreSeletor(classe, this, false);
        if (id > 0) {
            estado = id;
            RetornaDados();
        }
    };
    connect(btnCoordenador, &QToolButton::clicked, this, [this, escolhe] { escolhe(QStringLiteral("TfrmCadCoordenador"), idCoordenador); });
    connect(btnRegional, &QToolButton::clicked, this, [this, escolhe] { escolhe(QStringLiteral("TfrmCadRegional"), idRegional); });
    connect(btnEmpresa, &QToolButton::clicked, this, [this, escolhe] { escolhe(QStringLiteral("TfrmCadEmpresa"), idEmpresa); });
}

void TfrmCadFilialAdministrativa::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    static const char *const busca[] = {"A.nmFilialAdministrativa", "E.nmRazaoSocial", "R.nmRegional", "P.nmPessoa"};
    ui::MontaListaCadastro(QRY, QStringLiteral("select A.*, E.nmRazaoSocial, R.nmRegional, P.nmPessoa"
                                               " from tbgFilialAdministrativa A join tbgEmpresa E on E.idEmpresa = A.idEmpresa"
                                               " join tbgRegional R on R.idRegional = A.idRegional"
                                               " join TbgCoordenador C on C.idCoordenador = A.idCoordenador"
                                               " join vwPessoa P on P.idPessoa = C.idPessoaFisica where 1 = 1"),
                           QStringLiteral("A.idFilialAdministrativa"), ChaveID,
                           op == TOperacao::i || op == TOperacao::u || PreencherCampos,
                           QLatin1String(busca[qBound(0, cmbLocalizaPor->currentIndex(), 3)]), EdtTextoLocaliza->text(),
                           op == TOperacao::l, QStringLiteral("A.nmFilialAdministrativa"), 100);
}

void TfrmCadFilialAdministrativa::RetornaDados()
{
    db::Query q;
    q.setSQL(QStringLiteral("select C.idCoordenador, P.nmPessoa from TbgCoordenador C join vwPessoa P"
                            " on P.idPessoa = C.idPessoaFisica order by P.nmPessoa"));
    ui::MontaCbbNaChave(cmbCoordenador, q, QStringLiteral("idCoordenador"), QStringLiteral("nmPessoa"), QString(), idCoordenador);
    // a deactivated regional or company already chosen stays listed, so the row can be saved as it is
    q.setSQL(QStringLiteral("select idRegional, nmRegional from tbgRegional where flDesativada = false or idRegional = :atual"
                            " order by nmRegional"));
    q.bind(QStringLiteral("atual"), idRegional);
    ui::MontaCbbNaChave(cmbRegional, q, QStringLiteral("idRegional"), QStringLiteral("nmRegional"), QString(), idRegional);
    q.setSQL(QStringLiteral("select idEmpresa, trim(nmRazaoSocial) || ' / ' || rtrim(coalesce(cdCNPJBasico, '')) as ds"
                            " from tbgEmpresa where flDesativado = false or idEmpresa = :atual order by nmRazaoSocial"));
    q.bind(QStringLiteral("atual"), idEmpresa);
    ui::MontaCbbNaChave(cmbEmpresa, q, QStringLiteral("idEmpresa"), QStringLiteral("ds"), QString(), idEmpresa);
}

void TfrmCadFilialAdministrativa::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nmFilialAdministrativa"), QStringLiteral("Filial ADM"), 250, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmRazaoSocial"), QStringLiteral("Empresa"), 250, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmRegional"), QStringLiteral("Regional"), 250, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmPessoa"), QStringLiteral("Coordenador"), 250, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadFilialAdministrativa::parametros(db::StoredProc &sp)
{
    sp.setParam(QStringLiteral("nmFilialAdministrativa"), edtNome->text());
    sp.setParam(QStringLiteral("idCoordenador"), ui::CbbChaveEscolhida(cmbCoordenador));
    sp.setParam(QStringLiteral("idRegional"), ui::CbbChaveEscolhida(cmbRegional));
    sp.setParam(QStringLiteral("idEmpresa"), ui::CbbChaveEscolhida(cmbEmpresa));
    sp.setParam(QStringLiteral("flDesativada"), chkDesativada->isChecked());
}

void TfrmCadFilialAdministrativa::SetInsert() { parametros(SPI); }

void TfrmCadFilialAdministrativa::SetUpdate()
{
    SPU.setParam(QStringLiteral("idFilialAdministrativa"), ChaveID);
    parametros(SPU);
}

void TfrmCadFilialAdministrativa::SetDelete() { SPD.setParam(QStringLiteral("idFilialAdministrativa"), ChaveID); }
void TfrmCadFilialAdministrativa::SetKey() { ChaveID = SPI.param(QStringLiteral("idFilialAdministrativa")).toInt(); }

void TfrmCadFilialAdministrativa::SetFields()
{
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idFilialAdministrativa")).asInteger();
    edtNome->setText(QRY.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed());
    idCoordenador = QRY.fieldByName(QStringLiteral("idCoordenador")).asInteger();
    idRegional = QRY.fieldByName(QStringLiteral("idRegional")).asInteger();
    idEmpresa = QRY.fieldByName(QStringLiteral("idEmpresa")).asInteger();
    chkDesativada->setChecked(QRY.fieldByName(QStringLiteral("flDesativada")).asBoolean());
    RetornaDados();
}

void TfrmCadFilialAdministrativa::Foco()
{
    edtNome->setFocus();
    edtNome->selectAll();
}

void TfrmCadFilialAdministrativa::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    if (GetOp() != TOperacao::i)
        return;
    idCoordenador = idRegional = idEmpresa = 0;
    RetornaDados();
}

void TfrmCadFilialAdministrativa::tbtGravaClick()
{
    if (edtNome->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o Nome Da Filial Administrativa"), true);
        edtNome->setFocus();
        return;
    }
    // the list shows administrative branches with coordinator, regional and company: all three are needed
    const struct { QComboBox *c; const char *msg; } obrigatorios[] = {
        {cmbCoordenador, "Selecione o Coordenador da Filial Administrativa."},
        {cmbRegional, "Selecione a Regional da Filial Administrativa."},
        {cmbEmpresa, "Selecione a Empresa da Filial Administrativa."},
    };
    for (const auto &o : obrigatorios)
        if (ui::CbbChaveEscolhida(o.c) <= 0) {
            Local->MSG_OK(QString::fromUtf8(o.msg), true);
            o.c->setFocus();
            return;
        }
    TfrmCad_SP::tbtGravaClick();
}
